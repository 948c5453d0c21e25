/*
 * Builds this product's main window from the skin picture. Create hands the picture to the base
 * frame, copies it onto a root panel, and cuts each panel's own background from that copy at its
 * layout rectangle. It then adds the file list's columns and converter and wires the panels'
 * notifications to one another. The select panel's paint event is routed to DrawGuide, which uses
 * the place and fonts read by ReadGuideLayout and the icons made by LoadGuideIcons. A language
 * change relabels every panel and remakes the icons, because the Start icon shows a translated
 * label.
 */
#include <window/main_frame_quillbox.h>

#include <wx/dcclient.h>
#include <wx/intl.h>

#include <common/file_util.h>
#include <common/image_util.h>
#include <common/theme_names.h>
#include <domain/domain_convert_quillbox.h>
#include <domain/file_row_columns.h>
#include <domain/language_setting.h>
#include <domain/skin_layout.h>
#include <domain/value_table.h>
#include <window/base/gui_font.h>
#include <window/base/tm_piece_window.h>
#include <window/notify_code.h>
#include <window/output_window.h>
#include <window/preference_dialog.h>
#include <window/select_window.h>
#include <window/title_window.h>
#include <window/tm_menu_bar.h>
#include <window/tm_tool_bar.h>

namespace {

// Guide metrics in pixels: icon height, the vertical step between lines, the gap on each side of
// an icon, and the indent of the numbered lines under the title.
constexpr int kGuideIconHeight = 24;
constexpr int kGuideLineGap = 20;
constexpr int kGuideIconGap = 4;
constexpr int kGuideIndent = 10;
// The Add File icon of the guide: the button picture's columns from here to its left cap.
constexpr int kAddFileIconLeft = 4;

// An icon kGuideIconHeight pixels high, scaled smoothly, keeping its proportions.
wxBitmap GuideIcon(const wxImage& image) {
  // The width keeps the proportions in integer arithmetic: a 120 x 48 picture gives 120 * 24 / 48
  // = 60. A very thin picture that rounds down to 0 is raised to 1.
  const int width = image.GetWidth() * kGuideIconHeight / image.GetHeight();
  return wxBitmap(image.Scale(width > 0 ? width : 1, kGuideIconHeight, wxIMAGE_QUALITY_HIGH),
                  wxBITMAP_SCREEN_DEPTH);
}

// Draws an icon that exists; the position after it (and the gap) either way.
int DrawIcon(wxDC& dc, const wxBitmap& icon, int x, int y) {
  // With no icon, the text that follows keeps only the gap that was placed before the icon.
  if (!icon.IsOk()) return x;
  dc.DrawBitmap(icon, x, y, false);
  return x + icon.GetWidth() + kGuideIconGap;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MainFrameQUILLBOX, MainFrame);

bool MainFrameQUILLBOX::Create(int id, const wxString& title) {
  // Start-up made the stored language current; the menu checks it.
  const int language = ReadLanguageSetting();
  // The base frame owns this bitmap even when Create fails. A missing picture is logged there, and
  // no panel is built.
  if (!MainFrame::Create(id, ImageUtil::LoadThemeBitmap(ThemePicture::kScreen, wxBITMAP_TYPE_PNG),
                         title)) {
    return false;
  }
  // The panels cut their pieces from a copy of their own: the root panel owns it.
  wxBitmap* screen = new wxBitmap(*background_);
  // The root panel covers the whole screen picture from the frame's origin. Every other panel is
  // its child.
  root_ = new TmPieceWindow(this, screen, kRootId, wxPoint(0, 0), screen->GetSize(),
                            wxTAB_TRAVERSAL | wxBORDER_NONE, wxPanelNameStr);
  CreateTitleBar();
  CreateMenuBar(language);
  CreateToolBar();
  CreateOutputWindow();
  CreateSelectWindow();
  // These value table entries are written before the columns and the converter are set up.
  TheValueTable[VALUE_STATUS_COLUMN] = wxString::Format("%d", CELL_STATUS);
  TheValueTable[VALUE_OUTPUT_TYPE] = "0";
  select_window_->AddOutputType("PDF");
  AddColumns();
  select_window_->SetConverter(new DomainConvertQUILLBOX);  // lives as long as the process
  SetColumnLabels();
  // Observers are attached only here, because the wiring dereferences every panel pointer.
  AttachObservers();
  // The client area takes the root panel's size, so the shape covers exactly the skin.
  Fit();
  Centre(wxBOTH);
  // The guide's layout and icons must be ready before the paint binding, since the first paint
  // draws with them. The icons also need the output panel's Start button.
  ReadGuideLayout();
  LoadGuideIcons();
  select_window_->Bind(wxEVT_PAINT, &MainFrameQUILLBOX::OnPaintGuide, this);
  return true;
}

// Only the y and the height of the layout rectangle matter. On an 800-wide screen, (120, 40, 300 x
// 30) gives (120, 40, 680 x 30), or (0, 40, 800 x 30) from the left edge.
wxRect MainFrameQUILLBOX::StripArea(const wxString& key, bool from_left_edge) const {
  const wxRect r = GetSkinRect(key);
  const int x = from_left_edge ? 0 : r.x;
  return wxRect(x, r.y, root_->GetBackground()->GetWidth() - x, r.height);
}

// The area is clipped to the screen picture. On an 800-wide picture, (700, 0, 200 x 30) becomes
// (700, 0, 100 x 30) with a log line.
wxBitmap* MainFrameQUILLBOX::CutPiece(const wxString& key, const wxRect& area) const {
  const wxBitmap& screen = *root_->GetBackground();
  wxRect inside = area;
  inside.Intersect(wxRect(screen.GetSize()));
  if (inside != area || inside.IsEmpty()) {
    FileUtil::WriteLog(
        wxString::Format("Main window: the area of %s (%d, %d, %d x %d) does not lie inside %s\n",
                         key, area.x, area.y, area.width, area.height, ThemePicture::kScreen));
  }
  if (inside.IsEmpty()) inside = wxRect(0, 0, 1, 1);
  return ImageUtil::NewCroppedBitmap(screen, inside.x, inside.y, inside.width, inside.height);
}

void MainFrameQUILLBOX::CreateTitleBar() {
  const wxRect area = StripArea(ThemeLayout::kTitleBar, true);
  wxBitmap* piece = CutPiece(ThemeLayout::kTitleBar, area);
  // The title bar takes the piece's size, which is smaller than the area when the area was
  // clipped.
  title_bar_ = new TitleWindow(piece, root_, kTitleBarId, area.GetPosition(), piece->GetSize(),
                               wxBORDER_NONE);
}

void MainFrameQUILLBOX::CreateMenuBar(int language) {
  const wxRect area = StripArea(ThemeLayout::kMenuBar, false);
  menu_bar_ = new TmMenuBar;
  // The language first: Create builds the menus with its item checked.
  menu_bar_->SetLanguage(language);
  // No size is passed here, so the menu bar's size comes from the piece it receives.
  menu_bar_->Create(CutPiece(ThemeLayout::kMenuBar, area), root_, kMenuBarId, area.GetPosition(),
                    wxTAB_TRAVERSAL | wxBORDER_NONE);
}

void MainFrameQUILLBOX::CreateToolBar() {
  const wxRect area = StripArea(ThemeLayout::kToolBar, false);
  wxBitmap* piece = CutPiece(ThemeLayout::kToolBar, area);
  tool_bar_ = new TmToolBar(piece, root_, kToolBarId, area.GetPosition(), piece->GetSize(),
                            wxTAB_TRAVERSAL | wxBORDER_NONE);
}

void MainFrameQUILLBOX::CreateOutputWindow() {
  // The output panel always reaches the bottom edge and the full width.
  const wxSize screen = root_->GetBackground()->GetSize();
  // Only the layout's y is used. With an 800 x 600 screen and y = 450, the area is (0, 450, 800 x
  // 150).
  const int y = GetSkinRect(ThemeLayout::kOutputWindow).y;
  const wxRect area(0, y, screen.x, screen.y - y);
  wxBitmap* piece = CutPiece(ThemeLayout::kOutputWindow, area);
  output_window_ =
      new OutputWindow(piece, root_, kOutputWindowId, area.GetPosition(), piece->GetSize());
  // This product has no merge option, so the check box stays hidden.
  output_window_->ShowMerge(false);
}

void MainFrameQUILLBOX::CreateSelectWindow() {
  const wxRect area = GetSkinRect(ThemeLayout::kSelectWindow);
  wxBitmap* piece = CutPiece(ThemeLayout::kSelectWindow, area);
  select_window_ = new SelectWindow;
  select_window_->Create(piece, root_, kSelectWindowId, area.GetPosition(), piece->GetSize(),
                         wxTAB_TRAVERSAL | wxBORDER_NONE);
}

void MainFrameQUILLBOX::AddColumns() {
  for (const FileRowColumn& column : kFileRowColumns) {
    // Columns start with empty labels; SetColumnLabels fills them now and again after each
    // language change.
    select_window_->AddColumn(wxString(), column.width, column.kind, column.hidden);
  }
}

void MainFrameQUILLBOX::SetColumnLabels() {
  for (const FileRowColumn& column : kFileRowColumns) {
    // Each label goes through the catalogue on every call, so it follows the language in use at
    // that moment.
    select_window_->SetColumnLabel(column.cell, wxGetTranslation(column.label));
  }
}

// The select panel notifies every other panel and the frame. The tool and menu bars notify the
// select panel and the frame. The output panel notifies only the select panel.
void MainFrameQUILLBOX::AttachObservers() {
  select_window_->Attach(output_window_);
  select_window_->Attach(tool_bar_);
  select_window_->Attach(menu_bar_);
  select_window_->Attach(title_bar_);
  select_window_->Attach(this);
  tool_bar_->Attach(select_window_);
  tool_bar_->Attach(this);
  menu_bar_->Attach(select_window_);
  menu_bar_->Attach(this);
  output_window_->Attach(select_window_);
}

DomainConvert* MainFrameQUILLBOX::GetConverter() const {
  // This is null until the select panel exists.
  return select_window_ ? select_window_->GetConverter() : nullptr;
}

void MainFrameQUILLBOX::OnLanguageChanged(wxCommandEvent& event) {
  const int language = event.GetInt();
  // An open cell edit is committed before the language is saved and the panels are relabelled.
  select_window_->CommitCellEdit();
  SaveLanguage(language);
  SetLanguage(language);
  tool_bar_->Relabel();
  menu_bar_->Relabel();
  output_window_->Relabel();
  LoadGuideIcons();  // the Start icon carries the translated label
  SetColumnLabels();
  select_window_->Refresh(false);
  // Text whose words stayed (paths, file names) takes the new letterforms too.
  root_->Refresh(false);
}

void MainFrameQUILLBOX::OnClose(wxCloseEvent& event) {
  // The select panel is null when Create stopped before building it. The base still saves the
  // settings and ends the process.
  if (select_window_ != nullptr) select_window_->CommitCellEdit();
  MainFrame::OnClose(event);
}

void MainFrameQUILLBOX::Update(GvuSubject* subject, void*) {
  // The code is read from the notifying subject; the argument is not used.
  if (subject->GetCode() == NOTIFY_PREFERENCE) ShowPreferences();
}

void MainFrameQUILLBOX::ShowPreferences() { PreferenceDialog::ShowPreferences(); }

// The two font sizes are read as the heights of their layout rectangles. For the guide itself,
// only the rectangle's position is used.
void MainFrameQUILLBOX::ReadGuideLayout() {
  guide_.origin = GetSkinRect(ThemeLayout::kGuide).GetPosition();
  guide_.colour = GetSkinColour(ThemeLayout::kGuideTextColour);
  guide_.title_points = GetSkinRect(ThemeLayout::kGuideTitleFont).height;
  guide_.content_points = GetSkinRect(ThemeLayout::kGuideContentFont).height;
}

void MainFrameQUILLBOX::LoadGuideIcons() {
  // Both icons are cleared first, so a failed reload shows no icon rather than the one from the
  // previous language.
  start_icon_ = wxNullBitmap;
  const wxBitmap start =
      output_window_->GetStartButton() ? output_window_->GetStartBitmap() : wxNullBitmap;
  if (start.IsOk() && start.GetHeight() > 0) {
    start_icon_ = GuideIcon(start.ConvertToImage());
  } else {
    FileUtil::WriteLog("Main window: the Start button has no picture; the guide shows no icon\n");
  }

  add_file_icon_ = wxNullBitmap;
  // The x of the slice rectangle is where the button's left cap ends. With right = 30, the icon is
  // the 26 columns from x = 4.
  const int right = GetSkinRect(ThemeLayout::kAddFileSlices).x;
  const wxString picture =
      ThemePicture::FaceOf(ThemePicture::kAddFileButton, ThemePicture::kNormal);
  const wxBitmap button = ImageUtil::GetThemeBitmap(picture, wxBITMAP_TYPE_PNG);
  if (button.IsOk() && right > kAddFileIconLeft && right <= button.GetWidth()) {
    add_file_icon_ = GuideIcon(
        button
            .GetSubBitmap(wxRect(kAddFileIconLeft, 0, right - kAddFileIconLeft, button.GetHeight()))
            .ConvertToImage());
  } else {
    FileUtil::WriteLog("Main window: " + picture +
                       " is missing or narrower than its left cap; the guide shows no Add File "
                       "icon\n");
  }
}

// Drawing in the panel's paint handler requires a paint DC for that panel.
void MainFrameQUILLBOX::OnPaintGuide(wxPaintEvent&) {
  // Not skipped: the guide replaces the panel's own painting.
  wxPaintDC dc(select_window_);
  DrawGuide(dc);
}

void MainFrameQUILLBOX::DrawGuide(wxDC& dc) {
  // The panel's face is drawn first, so the guide replaces everything the panel would otherwise
  // show.
  if (const wxBitmap* face = select_window_->GetBackground()) dc.DrawBitmap(*face, 0, 0, false);
  dc.SetTextForeground(guide_.colour);
  dc.SetFont(GuiFont::Make(guide_.title_points, wxFONTWEIGHT_BOLD));
  const wxString title = wxGetTranslation("Getting Started");
  dc.DrawText(title, guide_.origin);

  const int line_x = guide_.origin.x + kGuideIndent;
  // The first step line sits below the title by its text height plus the gap: origin y 100 with a
  // 20-pixel title gives 140.
  int line_y = guide_.origin.y + dc.GetTextExtent(title).y + kGuideLineGap;
  dc.SetFont(GuiFont::Make(guide_.content_points, wxFONTWEIGHT_BOLD));

  const wxString click1 = wxGetTranslation("1.Click");
  dc.DrawText(click1, line_x, line_y);
  const wxSize extent1 = dc.GetTextExtent(click1);
  // The icon's top is aligned with the top of the text, and the rest of the sentence continues
  // after the icon and its gap.
  int x = DrawIcon(dc, add_file_icon_, line_x + extent1.x + kGuideIconGap, line_y);
  dc.DrawText(wxGetTranslation("to load file(s)."), x, line_y);
  // Every step advances by the height of the first step's text, not by the height of its own text
  // or icon.
  line_y += extent1.y + kGuideLineGap;

  dc.DrawText(wxGetTranslation("2.Set output folder."), line_x, line_y);
  line_y += extent1.y + kGuideLineGap;

  const wxString click3 = wxGetTranslation("3.Click");
  dc.DrawText(click3, line_x, line_y);
  // Step 3 follows step 1's pattern, with the Start icon between the two texts.
  x = DrawIcon(dc, start_icon_, line_x + dc.GetTextExtent(click3).x + kGuideIconGap, line_y);
  dc.DrawText(wxGetTranslation("to start conversion."), x, line_y);
}
