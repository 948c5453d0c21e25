#include <window/base/rk_menu_bar.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <common/qbx_assert.h>
#include <window/base/popup_menu_gtk.h>
#include <window/base/rk_menu_button.h>

wxIMPLEMENT_DYNAMIC_CLASS(RKMenuBar, wxPanel);

wxBEGIN_EVENT_TABLE(RKMenuBar, wxPanel)
  EVT_PAINT(RKMenuBar::OnPaint)
wxEND_EVENT_TABLE()

RKMenuBar::RKMenuBar(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                     long style) {
  Create(background, parent, id, pos, style);
}

RKMenuBar::~RKMenuBar() { poll_timer_.Stop(); }

bool RKMenuBar::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       long) {
  background_ = background;
  if (!wxPanel::Create(parent, id, pos, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                       wxPanelNameStr)) {
    return false;
  }
  poll_timer_.SetOwner(this);
  Bind(wxEVT_TIMER, &RKMenuBar::OnPollTimer, this, poll_timer_.GetId());
  Bind(wxEVT_MENU_CLOSE, &RKMenuBar::OnMenuClose, this);
  Bind(wxEVT_MENU, &RKMenuBar::OnMenuCommand, this);
  return true;
}

void RKMenuBar::Append(int id, wxMenu* menu, const wxString& label, const wxColour& normal_colour,
                       const wxColour& current_colour) {
  QBX_ASSERT(id >= 0);
  QBX_ASSERT(menu != nullptr);
  const PendingTitle title{id, menu, label, normal_colour, current_colour};
  if (rebuild_pending_) {
    // The titles after a Clear made while tracking: made once the tracking has ended.
    QBX_ASSERT(std::none_of(pending_titles_.begin(), pending_titles_.end(),
                            [id](const PendingTitle& t) { return t.id == id; }));
    pending_titles_.push_back(title);
    return;
  }
  QBX_ASSERT(FindTitle(id) == nullptr);
  AddTitle(title);
}

void RKMenuBar::AddTitle(const PendingTitle& t) {
  auto* title =
      new RkMenuButton(t.menu, t.label, background_, this, t.id, t.normal_colour, t.current_colour,
                       wxPoint(next_x_, next_y_), wxBORDER_NONE, wxDefaultValidator);
  next_x_ += title->GetSize().x;
  SetSize(next_x_, title->GetSize().y);
  buttons_.push_back(title);
  Bind(wxEVT_BUTTON, &RKMenuBar::OnTitleClicked, this, t.id);
}

void RKMenuBar::Clear() {
  if (tracking_) {
    // The open title's click handler is on the stack: close the menu, end the tracking
    // and rebuild afterwards.
    rebuild_pending_ = true;
    pending_titles_.clear();
    next_title_id_ = TITLE_NONE;
    if (open_menu_) PopupMenuGtk::Cancel(open_menu_);
    return;
  }
  RemoveTitles(false);
}

void RKMenuBar::RemoveTitles(bool later) {
  next_x_ = 0;
  next_y_ = 0;
  for (RkMenuButton* title : buttons_) {
    Unbind(wxEVT_BUTTON, &RKMenuBar::OnTitleClicked, this, title->GetId());
    if (later) {
      title->Hide();
      wxTheApp->ScheduleForDestruction(title);
    } else {
      title->Destroy();
    }
  }
  buttons_.clear();
}

void RKMenuBar::RebuildIfPending() {
  if (!rebuild_pending_) return;
  rebuild_pending_ = false;
  // The clicked title's handler is still on the stack: the old titles go in idle time.
  RemoveTitles(true);
  const std::vector<PendingTitle> titles = std::move(pending_titles_);
  pending_titles_.clear();
  for (const PendingTitle& title : titles) AddTitle(title);
  Refresh();
}

RkMenuButton* RKMenuBar::FindTitle(int id) const {
  for (RkMenuButton* title : buttons_) {
    if (title->GetId() == id) return title;
  }
  return nullptr;
}

int RKMenuBar::HitTest(const wxPoint& screen_point) const {
  for (RkMenuButton* title : buttons_) {
    if (title->HitTest(title->ScreenToClient(screen_point)) != wxHT_WINDOW_OUTSIDE) {
      return title->GetId();
    }
  }
  return TITLE_NONE;
}

void RKMenuBar::OnTitleClicked(wxCommandEvent& event) {
  if (skip_click_) {
    skip_click_ = 0;
    return;
  }
  TrackMenus(event.GetId());
}

void RKMenuBar::TrackMenus(int id) {
  if (tracking_) return;
  tracking_ = true;
  while (id >= 0 && !rebuild_pending_) {
    RkMenuButton* title = FindTitle(id);
    if (!title || !title->GetMenu()) break;
    current_title_id_ = id;
    PopupTitleMenu(title);
    id = next_title_id_;
  }
  tracking_ = false;
  current_title_id_ = TITLE_NONE;
  RebuildIfPending();
}

void RKMenuBar::PopupTitleMenu(RkMenuButton* title) {
  next_title_id_ = TITLE_NONE;
  menu_closed_ = false;
  title->SetHoverTracking(false);
  title->ShowCurrent();
  open_menu_ = title->GetMenu();
  poll_timer_.Start(kPollMilliseconds);
  const wxRect rect = title->GetRect();
  PopupMenu(open_menu_, rect.x, rect.y + rect.height + 1);
  // The menu has closed: nothing may switch menus any more (the close handler stopped
  // the poll already unless the popup never opened).
  poll_timer_.Stop();
  open_menu_ = nullptr;
  title->SetHoverTracking(true);
  title->ShowNormal();
}

void RKMenuBar::DecideFromPointer() {
  const int hit = HitTest(wxGetMousePosition());
  if (hit == current_title_id_) {
    next_title_id_ = TITLE_SAME;
  } else {
    next_title_id_ = hit;
  }
}

void RKMenuBar::OnPollTimer(wxTimerEvent&) {
  if (!open_menu_) return;
  DecideFromPointer();
  if (next_title_id_ >= 0) PopupMenuGtk::Cancel(open_menu_);
}

void RKMenuBar::OnMenuClose(wxMenuEvent& event) {
  event.Skip();
  // A submenu closing leaves its menu open.
  if (!open_menu_ || event.GetMenu() != open_menu_ || menu_closed_) return;
  menu_closed_ = true;
  poll_timer_.Stop();
  // Lit only while its menu is open, also while a chosen command runs.
  if (RkMenuButton* title = FindTitle(current_title_id_)) title->ShowNormal();
  // One last look unless a switch is decided: a click on another title closes this
  // menu before the poll saw the pointer there, and opens that title's menu.
  if (next_title_id_ < 0 && !rebuild_pending_) DecideFromPointer();
}

void RKMenuBar::OnMenuCommand(wxCommandEvent& event) {
  // A chosen command ends the tracking; it goes on to the bar's parents.
  if (tracking_) next_title_id_ = TITLE_NONE;
  event.Skip();
}

wxSize RKMenuBar::DoGetBestSize() const { return GetSize(); }

void RKMenuBar::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void RKMenuBar::Render(wxDC& dc) {
  if (background_ && background_->IsOk()) dc.DrawBitmap(*background_, 0, 0, true);
}
