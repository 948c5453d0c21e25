// The file list's drop target: books and folders dragged from the file manager. GTK
// calls it inside the drag, so it only works out the paths there (a dropped folder gives
// the books directly in it); the messages and the add task follow once the drag is over.
// While a task runs it refuses every drop. Only local files are taken (DnDFileData).
#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/dnd.h>

class DomainConvert;

class DnDFile : public wxFileDropTarget {
 public:
  // What a drop target needs of the list it serves: the file list panel is one.
  class Owner {
   public:
    virtual ~Owner() = default;
    // The converter that lists folders and names the book type; none refuses drops.
    virtual DomainConvert* GetConverter() const = 0;
    virtual bool IsTaskRunning() const = 0;
    virtual bool IsAcceptedBook(const wxString& path) const = 0;
    // Starts the add task for a "|"-terminated path list.
    virtual void StartAddTask(const wxString& paths) = 0;
    // Runs the work on the GUI thread once the drag is over, after that of earlier
    // drops; work still waiting when the owner goes is dropped with it.
    virtual void AfterDrag(std::function<void()> work) = 0;
  };

  // What one drop amounts to.
  struct Drop {
    wxString paths;         // the accepted books, each followed by "|"
    wxArrayString refused;  // dropped files that are no book, in drop order
  };

  // Owned by the window it is given to; the owner is not owned.
  explicit DnDFile(Owner* owner);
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
  static void Deliver(Owner* owner, const Drop& drop);

 private:
  Owner* owner_;
};
