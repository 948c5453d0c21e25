// A menu bar drawn from the theme: a strip of the theme image with a row of text titles
// (RkMenuButton). A click on a title pops its menu up just under it; while a menu is
// open, resting the pointer on another title switches to that title's menu, and a click
// on the open title closes it. A chosen command is sent as a menu event from the bar, so
// it reaches the bar's parents like any command.
//
// Tracking: the menus run inside the title's click handler, one PopupMenu after the
// other, until one closes without a switch. IsTracking() is true all that time, which
// includes any modal dialog that a chosen command opens (it runs inside the popup's
// loop). While tracking:
// - Clear() closes the open menu and only marks the titles for a rebuild
//   (IsRebuildPending()). The titles are replaced, by those of the Append calls made
//   after that Clear, as soon as the tracking has ended; until then GetTitles() lists
//   the old titles.
// - The menus of the current titles are still in use: delete a replaced menu only once
//   IsTracking() is false.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

class wxMenu;
class wxMenuEvent;
class RkMenuButton;

class RKMenuBar : public wxPanel {
 public:
  // Title ids are non-negative; these values say "no title".
  enum { TITLE_NONE = -1, TITLE_SAME = -2 };

  RKMenuBar() = default;
  RKMenuBar(wxBitmap* background, wxWindow* parent, wxWindowID id,
            const wxPoint& pos = wxDefaultPosition, long style = 0);
  ~RKMenuBar() override;

  // The bar image stays the caller's and must outlive the bar. The style argument is not
  // used: the bar is always wxTAB_TRAVERSAL | wxBORDER_NONE.
  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, long style = 0);

  // Adds a title right of the others; the bar grows to hold it. The id must be
  // non-negative and new in the bar, and the menu must not be null (else the program
  // ends). The menu stays the caller's.
  void Append(int id, wxMenu* menu, const wxString& label, const wxColour& normal_colour,
              const wxColour& current_colour);
  // Removes every title; the next Append starts again at x 0. The bar keeps its size,
  // its image and the menus. While tracking, see above.
  void Clear();

  // Opens the title's menu and follows the pointer from title to title until a menu
  // closes without a switch. Does nothing for an unknown id or while already tracking.
  void TrackMenus(int id);
  bool IsTracking() const { return tracking_; }
  bool IsRebuildPending() const { return rebuild_pending_; }
  // The title whose menu is open (or whose command runs) while tracking, else TITLE_NONE.
  int GetCurrentTitleId() const { return current_title_id_; }

  // The id of the title under a screen point, or TITLE_NONE.
  int HitTest(const wxPoint& screen_point) const;
  using wxPanel::HitTest;
  // The title with this id, or null.
  RkMenuButton* FindTitle(int id) const;
  const std::vector<RkMenuButton*>& GetTitles() const { return buttons_; }

  wxBitmap* GetBackground() const { return background_; }
  void SetBackground(wxBitmap* background) { background_ = background; }
  // When set, the next title click is ignored (and the flag cleared). The bar itself
  // never sets it: GTK already swallows the click that closes a menu.
  int GetSkipClick() const { return skip_click_; }
  void SetSkipClick(int skip) { skip_click_ = skip; }
  void ToggleSkipClick() { skip_click_ = skip_click_ ? 0 : 1; }
  int GetNextX() const { return next_x_; }
  void SetNextX(int x) { next_x_ = x; }
  int GetNextY() const { return next_y_; }
  void SetNextY(int y) { next_y_ = y; }

  // Paints the bar image on any device context (the titles paint themselves).
  void Render(wxDC& dc);

  // How often the pointer is read while a menu is open.
  static const int kPollMilliseconds = 40;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  struct PendingTitle {
    int id;
    wxMenu* menu;
    wxString label;
    wxColour normal_colour;
    wxColour current_colour;
  };

  void AddTitle(const PendingTitle& title);
  // later: hide the titles now and delete them in idle time.
  void RemoveTitles(bool later);
  void RebuildIfPending();
  void PopupTitleMenu(RkMenuButton* title);
  void DecideFromPointer();
  void OnTitleClicked(wxCommandEvent& event);
  void OnPollTimer(wxTimerEvent& event);
  void OnMenuClose(wxMenuEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);

  std::vector<RkMenuButton*> buttons_;
  wxBitmap* background_ = nullptr;
  int skip_click_ = 0;
  int next_x_ = 0;
  int next_y_ = 0;

  // Tracking state.
  bool tracking_ = false;
  int current_title_id_ = TITLE_NONE;
  // Where the pointer was last seen while the menu was open: a title id to open next,
  // TITLE_NONE or TITLE_SAME (over the open title).
  int next_title_id_ = TITLE_NONE;
  wxMenu* open_menu_ = nullptr;
  bool menu_closed_ = false;
  wxTimer poll_timer_;
  bool rebuild_pending_ = false;
  std::vector<PendingTitle> pending_titles_;

  wxDECLARE_DYNAMIC_CLASS(RKMenuBar);
  wxDECLARE_EVENT_TABLE();
};
