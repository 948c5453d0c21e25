// The file list's drop target: books and folders dragged from the file manager. GTK
// calls it inside the drag, so it only works out the paths there (a dropped folder gives
// the books directly in it); the messages and the add task follow once the drag is over.
// While a task runs it refuses every drop. Only local files are taken (DnDFileData).
#pragma once

#include <wx/arrstr.h>
#include <wx/dnd.h>

class SelectWindow;

class DnDFile : public wxFileDropTarget {
 public:
  // What one drop amounts to.
  struct Drop {
    wxString paths;         // the accepted books, each followed by "|"
    wxArrayString refused;  // dropped files that are no book, in drop order
  };

  // Owned by the window it is given to; the owner is not owned.
  explicit DnDFile(SelectWindow* owner);
  ~DnDFile() override;

  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  bool OnDrop(wxCoord x, wxCoord y) override;
  // True when the drop brought books, whose add task starts after the drag.
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

  // True while the list cannot take a drop (a task runs, or there is no converter).
  bool RefusesDrops() const;
  // Sorts the dropped names out, in the order given.
  Drop SortOut(const wxArrayString& names) const;
  // Reports each refused file, then starts the add task; a drop that brought nothing at
  // all says so.
  static void Deliver(SelectWindow* owner, const Drop& drop);

 private:
  SelectWindow* owner_;
};
