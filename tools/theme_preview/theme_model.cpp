#include "theme_model.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "domain/skin_layout.h"
#include "domain/skin_layout_reader.h"

namespace theme_model {
namespace {

const char* const kTexts[kLabelCount][7] = {
    // en, de, fr, it, ja, zh_CN, zh_TW
    {"File", "Datei", "Fichier", "File", "ファイル", "文件", "檔案"},
    {"Edit", "Bearbeiten", "Édition", "Modifica", "編集", "编辑", "編輯"},
    {"Help", "Hilfe", "Aide", "Aiuto", "ヘルプ", "帮助", "說明"},
    {"Add File", "Datei hinzufügen", "Ajouter un fichier", "Aggiungi file", "ファイルを追加",
     "添加文件", "新增檔案"},
    {"Add Folder", "Ordner hinzufügen", "Ajouter un dossier", "Aggiungi cartella",
     "フォルダーを追加", "添加文件夹", "新增資料夾"},
    {"Delete", "Löschen", "Supprimer", "Elimina", "削除", "删除", "刪除"},
    {"Clear All", "Alle entfernen", "Tout effacer", "Cancella tutto", "すべてクリア",
     "全部清除", "全部清除"},
    {"Output Folder", "Ausgabeordner", "Dossier de sortie", "Cartella di output",
     "出力フォルダー", "输出文件夹", "輸出資料夾"},
    {"Save target file(s) in source folder", "Zieldatei(en) im Quellordner speichern",
     "Enregistrer le(s) fichier(s) cible(s) dans le dossier source",
     "Salva i file di destinazione nella cartella di origine",
     "変換後のファイルを元のフォルダーに保存", "将目标文件保存在源文件夹中",
     "將目標檔案儲存在來源資料夾中"},
    {"Customize", "Benutzerdefiniert", "Personnaliser", "Personalizza", "カスタム", "自定义",
     "自訂"},
    {"Merge into one file", "In eine Datei zusammenführen", "Fusionner en un seul fichier",
     "Unisci in un unico file", "1つのファイルに結合", "合并为一个文件", "合併為一個檔案"},
    {"Browse", "Durchsuchen", "Parcourir", "Sfoglia", "参照", "浏览", "瀏覽"},
    {"Open", "Öffnen", "Ouvrir", "Apri", "開く", "打开", "開啟"},
    {"Start ", "Starten ", "Démarrer ", "Avvia ", "開始 ", "开始 ", "開始 "},
    {"Stop  ", "Stopp  ", "Arrêter  ", "Ferma  ", "停止  ", "停止  ", "停止  "},
    {"  Ok  ", "  OK  ", "  OK  ", "  OK  ", "  OK  ", "  确定  ", "  確定  "},
    {"Getting Started", "Erste Schritte", "Prise en main", "Per iniziare", "はじめに",
     "快速入门", "快速入門"},
    {"1.Click", "1.Klicken Sie auf", "1.Cliquez sur", "1.Fai clic su", "1.クリック",
     "1.点击", "1.按一下"},
    {"to load file(s).", "um Datei(en) zu laden.", "pour charger des fichiers.",
     "per caricare i file.", "でファイルを読み込みます。", "加载文件。", "載入檔案。"},
    {"2.Set output folder.", "2.Ausgabeordner festlegen.", "2.Choisissez le dossier de sortie.",
     "2.Imposta la cartella di output.", "2.出力フォルダーを設定します。", "2.设置输出文件夹。",
     "2.設定輸出資料夾。"},
    {"3.Click", "3.Klicken Sie auf", "3.Cliquez sur", "3.Fai clic su", "3.クリック",
     "3.点击", "3.按一下"},
    {"to start conversion.", "um die Konvertierung zu starten.", "pour lancer la conversion.",
     "per avviare la conversione.", "で変換を開始します。", "开始转换。", "開始轉換。"},
    {"About", "Über", "À propos", "Informazioni", "バージョン情報", "关于", "關於"},
};

int LanguageIndex(const std::string& language) {
  const auto& all = Languages();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == language) return static_cast<int>(i);
  }
  return 0;
}

wxRect Get(const Layout& layout, const wxString& path) {
  const auto it = layout.find(path);
  return it == layout.end() ? wxRect() : it->second;
}

// Width of a three-slice face around a label: both caps plus the text.
int FaceWidth(const wxSize& image, int left, int centre, int text) {
  return image.x - centre + text;
}

}  // namespace

bool ReadLayout(const wxString& file, Layout* layout) {
  TheSkinLayout->clear();
  if (SkinLayoutReader::Load(file) != 0) return false;
  for (const auto& [path, rect] : *TheSkinLayout) {
    if (rect) (*layout)[path] = *rect;
  }
  return true;
}

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> all = {"en", "de", "fr", "it", "ja", "zh_CN", "zh_TW"};
  return all;
}

wxString Text(Label label, const std::string& language) {
  return wxString::FromUTF8(kTexts[label][LanguageIndex(language)]);
}

wxFont GuiFont(int points, bool bold, bool dejavu) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (dejavu) font.SetFaceName("DejaVu Sans");
  font.SetPointSize(points);
  font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  return font;
}

wxSize Extent(const wxString& text, int points, bool bold) {
  wxBitmap scratch(8, 8);
  wxMemoryDC dc(scratch);
  wxSize largest;
  for (bool dejavu : {false, true}) {
    dc.SetFont(GuiFont(points, bold, dejavu));
    const wxSize size = dc.GetTextExtent(text);
    largest.x = std::max(largest.x, size.x);
    largest.y = std::max(largest.y, size.y);
  }
  return largest;
}

wxColour LayoutColour(const Layout& layout, const wxString& path) {
  const wxRect r = Get(layout, path);
  return wxColour(r.x & 0xff, r.y & 0xff, r.width & 0xff);
}

Screen PlaceMainWindow(const Layout& layout, const ThemeImages& images,
                       const std::string& language) {
  Screen screen;
  screen.size = images.screen;
  const int W = images.screen.x, H = images.screen.y;
  auto text = [&](Label label) { return Text(label, language); };
  auto panel = [&](const wxString& name, const wxRect& rect) {
    screen.panels.push_back({name, rect, wxString()});
  };
  auto control = [&](const wxString& name, const wxRect& rect, const wxString& label) {
    screen.controls.push_back({name, rect, label});
  };

  const wxRect title = Get(layout, "/face/titlebar");
  const wxRect menu = Get(layout, "/face/menubar");
  const wxRect tool = Get(layout, "/face/toolbar");
  const wxRect list = Get(layout, "/face/selectwidow");
  const wxRect out = Get(layout, "/face/outputwindow");
  panel("/face/titlebar", wxRect(0, title.y, W, title.height));
  panel("/face/menubar", wxRect(menu.x, menu.y, W - menu.x, menu.height));
  panel("/face/toolbar", wxRect(tool.x, tool.y, W - tool.x, tool.height));
  panel("/face/selectwidow", list);
  panel("/face/outputwindow", wxRect(0, out.y, W, H - out.y));

  // Title bar: logo, product name, minimise and close buttons.
  const wxRect logo = Get(layout, "/face/titlebar/logo");
  control("/face/titlebar/logo", wxRect(logo.x, title.y + logo.y, 16, 16), wxString());
  const wxString product = "Kestrova Quillbox";
  const wxSize product_size = Extent(product, 9, true);
  control("title", wxRect(logo.x + 26, title.y + logo.y + 16 - product_size.y, product_size.x,
                          product_size.y), product);
  const int close_x = W + Get(layout, "/face/titlebar/closebutton").x - images.close.x;
  control("/face/titlebar/closebutton", wxRect(wxPoint(close_x, title.y + logo.y), images.close),
          wxString());
  control("minimize", wxRect(wxPoint(close_x - images.minimize.x, title.y + logo.y),
                             images.minimize), wxString());

  // Menu titles: each as wide as its text plus 16, as tall as its text.
  int x = menu.x;
  for (Label label : {kFile, kEdit, kHelp}) {
    const wxSize size = Extent(text(label), 10, false);
    control("menu", wxRect(x, menu.y, size.x + 16, size.y), text(label));
    x += size.x + 16;
  }

  // Tool buttons in a row from layout.x with the layout's gap.
  const wxRect tool_layout = Get(layout, "/face/toolbar/layout");
  const wxRect tool_font = Get(layout, "/face/toolbar/font");
  x = tool.x + tool_layout.x;
  const wxString keys[] = {"add-file-image", "add-folder-image", "delete-image",
                           "clear-all-image"};
  const Label tool_labels[] = {kAddFile, kAddFolder, kDelete, kClearAll};
  for (int i = 0; i < 4; ++i) {
    const wxRect slice = Get(layout, "/face/toolbar/" + keys[i]);
    const wxSize size = Extent(text(tool_labels[i]), tool_font.height, tool_font.x != 0);
    const int width = FaceWidth(images.tool, slice.x, slice.width, size.x);
    control("/face/toolbar/" + keys[i], wxRect(x, tool.y, width, images.tool.y),
            text(tool_labels[i]));
    x += width + tool_layout.width;
  }

  // Output panel.
  const wxRect caption = Get(layout, "/face/outputwindow/statictext");
  const wxSize caption_size = Extent(text(kOutputFolder), 10, false);
  const wxSize caption_drawn = Extent(text(kOutputFolder), 9, true);
  control("/face/outputwindow/statictext",
          wxRect(caption.x, out.y + caption.y, caption_drawn.x, caption_drawn.y),
          text(kOutputFolder));
  auto radio = [&](Label label, int top) {
    const wxSize size = Extent(text(label), 10, false);
    return wxRect(caption.x, top, images.radio.x + 6 + size.x,
                  std::max(size.y, images.radio.y));
  };
  const wxRect source = radio(kSaveInSource, out.y + caption.y + caption_size.y + 10);
  const wxRect custom = radio(kCustomize, source.GetBottom() + 1 + 8);
  control("radio", source, text(kSaveInSource));
  control("radio", custom, text(kCustomize));
  const wxRect big = Get(layout, "/face/base-button/big-button-crop");
  const wxRect small = Get(layout, "/face/base-button/small-button-crop");
  int start_width = 0;
  for (Label label : {kStart, kStop}) {
    start_width = FaceWidth(images.big, big.x, big.width, Extent(text(label), 18, true).x);
    if (label == kStart) {
      control("/face/outputwindow/start-button",
              wxRect(W - start_width - 20, out.y + Get(layout, "/face/outputwindow/start-button").y,
                     start_width, images.big.y), text(label));
    }
  }
  const wxRect start = screen.controls.back().rect;
  const int open_width = FaceWidth(images.small, small.x, small.width, Extent(text(kOpen), 10, true).x);
  const wxRect open(start.x - 40 - open_width, custom.y, open_width, images.small.y);
  const int browse_width =
      FaceWidth(images.small, small.x, small.width, Extent(text(kBrowse), 10, true).x);
  const wxRect browse(open.x - 10 - browse_width, custom.y, browse_width, images.small.y);
  control("open", open, text(kOpen));
  control("browse", browse, text(kBrowse));
  // The merge check box stands on the first radio button's row, from Browse's left edge.
  const wxSize merge_text = Extent(text(kMerge), 10, false);
  control("merge", wxRect(browse.x, source.y, images.radio.x + 6 + merge_text.x,
                          std::max(merge_text.y, images.radio.y)), text(kMerge));
  const int field_x = custom.GetRight() + 1 + 10;
  control("/face/outputwindow/textctrl",
          wxRect(field_x, custom.y, browse.x - 10 - field_x,
                 Get(layout, "/face/outputwindow/textctrl").height), wxString());

  // The guide on the empty list.
  const wxRect guide = Get(layout, "/face/selectwidow/guide");
  const int title_pt = Get(layout, "/face/selectwidow/guide/title-font").height;
  const int content_pt = Get(layout, "/face/selectwidow/guide/content-font").height;
  const wxSize heading = Extent(text(kGettingStarted), title_pt, true);
  control("/face/selectwidow/guide",
          wxRect(list.x + guide.x, list.y + guide.y, heading.x, heading.y), text(kGettingStarted));
  const int line_x = list.x + guide.x + 10;
  int line_y = list.y + guide.y + heading.y + 20;
  const wxRect add_slice = Get(layout, "/face/toolbar/add-file-image");
  const int add_icon = (add_slice.x - 4) * 24 / images.tool.y;
  const int start_icon = start_width * 24 / images.big.y;
  int line_height = 0;
  auto guide_line = [&](Label first, int icon, Label second) {
    const wxSize a = Extent(text(first), content_pt, true);
    int width = a.x;
    wxString words = text(first);
    if (icon > 0) {
      const wxSize b = Extent(text(second), content_pt, true);
      width += 4 + icon + 4 + b.x;
      words += " [icon] " + text(second);
    }
    if (line_height == 0) line_height = a.y;
    control("guide line", wxRect(line_x, line_y, width, std::max(a.y, icon > 0 ? 24 : 0)), words);
    line_y += line_height + 20;
  };
  guide_line(kClick1, add_icon, kLoadFiles);
  guide_line(kSetOutput, 0, kLabelCount);
  guide_line(kClick3, start_icon, kStartConversion);
  return screen;
}

std::vector<Box> PlaceAboutBox(const Layout& layout, const ThemeImages& images,
                               const std::string& language) {
  std::vector<Box> boxes;
  const int W = images.about.x, H = images.about.y;
  const wxRect close(W - images.close.x - 4, 2, images.close.x, images.close.y);
  boxes.push_back({"close", close, wxString()});
  boxes.push_back({"minimize", wxRect(close.x - images.minimize.x - 1, 2, images.minimize.x,
                                      images.minimize.y), wxString()});
  const wxSize title = Extent(Text(kAbout, language), 10, true);
  boxes.push_back({"title", wxRect(20, 6, title.x, title.y), Text(kAbout, language)});
  boxes.push_back({"logo", wxRect((W - 80) / 2, 36, 80, 80), wxString()});
  const wxString version = "Kestrova Quillbox 2.1.33";
  const wxSize version_size = Extent(version, 10, false);
  boxes.push_back({"version", wxRect((W - version_size.x) / 2, 120, version_size.x,
                                     version_size.y), version});
  // The legal notice is the longest line: measure a long wording.
  const wxString notice =
      wxString::FromUTF8("Copyright © 2025 Kestrova. Tous droits réservés dans le monde entier.");
  const wxSize notice_size = Extent(notice, 10, false);
  boxes.push_back({"notice", wxRect((W - notice_size.x) / 2, 150, notice_size.x,
                                    notice_size.y), notice});
  const wxString url = "https://www.kestrova.com/products/quillbox/";
  const wxSize link = Extent(url, 10, false);
  boxes.push_back({"link", wxRect((W - link.x - 8) / 2, 190, link.x + 8, link.y), url});
  const wxRect small = Get(layout, "/face/base-button/small-button-crop");
  const int ok_width =
      FaceWidth(images.small, small.x, small.width, Extent(Text(kOk, language), 10, true).x);
  boxes.push_back({"ok", wxRect(W - ok_width - 20, H - images.small.y - 20, ok_width,
                                images.small.y), Text(kOk, language)});
  return boxes;
}

}  // namespace theme_model
