#include <window/dnd_file.h>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <common/product_info.h>
#include <domain/domain_convert.h>
#include <window/dnd_file_data.h>

DnDFile::DnDFile(Owner* owner) : owner_(owner) { SetDataObject(new DnDFileData); }

DnDFile::~DnDFile() {}

bool DnDFile::RefusesDrops() const {
  // One task at a time: a drop during an add or a conversion would start a second task
  // whose end re-enables the commands the first one disabled.
  return owner_->GetConverter() == nullptr || owner_->IsTaskRunning();
}

wxDragResult DnDFile::OnDragOver(wxCoord x, wxCoord y, wxDragResult def) {
  if (RefusesDrops()) return wxDragNone;
  return wxFileDropTarget::OnDragOver(x, y, def);
}

bool DnDFile::OnDrop(wxCoord x, wxCoord y) {
  if (RefusesDrops()) return false;
  return wxFileDropTarget::OnDrop(x, y);
}

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) {
  if (RefusesDrops()) return false;
  const Drop drop = SortOut(names);
  // Message boxes must not run inside the drag: they wait until it is over, and
  // CallAfter keeps successive drops in their order.
  Owner* owner = owner_;
  owner->AfterDrag([owner, drop] { Deliver(owner, drop); });
  return !drop.paths.empty();
}

DnDFile::Drop DnDFile::SortOut(const wxArrayString& names) const {
  Drop drop;
  DomainConvert* converter = owner_->GetConverter();
  if (converter == nullptr) return drop;
  for (const wxString& name : names) {
    if (wxDirExists(name)) converter->CollectFiles(converter->GetWildcards(), name, drop.paths);
    else if (owner_->IsAcceptedBook(name)) drop.paths += name + "|";
    else drop.refused.Add(name);
  }
  return drop;
}

void DnDFile::Deliver(Owner* owner, const Drop& drop) {
  for (const wxString& path : drop.refused) {
    wxMessageBox(wxString("Fail to open file  \n ") + path, GetProductName(),
                 wxOK | wxICON_INFORMATION, nullptr);
  }
  if (!drop.paths.empty()) {
    owner->StartAddTask(drop.paths);
  } else if (drop.refused.empty() && owner->GetConverter() != nullptr) {
    // Refused files were reported one by one; only a drop of nothing at all says so.
    wxMessageBox(
        wxGetTranslation("No ") + owner->GetConverter()->GetFilterDescription() + " Files Added !",
        GetProductName(), wxOK | wxICON_INFORMATION, nullptr);
  }
}
