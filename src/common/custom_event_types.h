// The program's own event types. Each is a typed event tag named as the event it
// carries (EVT_FILES_ADDED ...): use it with Bind(), QueueEvent() and as the type of
// a new event. Static event-table entries use the matching QBX_-prefixed macros,
// since wxWidgets keeps plain EVT_ names for its table macros:
//   QBX_EVT_FILES_ADDED(wxID_ANY, SelectWindow::OnFilesAdded)
#pragma once

#include <wx/event.h>

#include <common/pn_grid_cell_render_command_event.h>

// Integer 1 and a FileRowInfoArray as client data (the handler deletes it), or
// integer 0 and no client data when a folder held no supported file.
wxDECLARE_EVENT(EVT_FILES_ADDED, wxCommandEvent);
// Never queued; bound by the file list.
wxDECLARE_EVENT(EVT_CONVERT_ALL, wxCommandEvent);
// Row, column and CellRenderState of a status cell.
wxDECLARE_EVENT(EVT_GRID_CELL_RENDER, PnGridCellRenderCommandEvent);
// Integer: the number of books converted.
wxDECLARE_EVENT(EVT_CONVERT_FINISHED, wxCommandEvent);
// String: the latest version, or the empty text.
wxDECLARE_EVENT(EVT_UPDATE_CHECKED, wxCommandEvent);
// Integer: the chosen language number (see language_setting.h).
wxDECLARE_EVENT(EVT_LANGUAGE_CHANGED, wxCommandEvent);

#define QBX_EVT_FILES_ADDED(id, func) EVT_COMMAND(id, EVT_FILES_ADDED, func)
#define QBX_EVT_CONVERT_ALL(id, func) EVT_COMMAND(id, EVT_CONVERT_ALL, func)
#define QBX_EVT_GRID_CELL_RENDER(id, func) \
  wx__DECLARE_EVT1(EVT_GRID_CELL_RENDER, id, PnGridCellRenderCommandEventHandler(func))
#define QBX_EVT_CONVERT_FINISHED(id, func) EVT_COMMAND(id, EVT_CONVERT_FINISHED, func)
#define QBX_EVT_UPDATE_CHECKED(id, func) EVT_COMMAND(id, EVT_UPDATE_CHECKED, func)
#define QBX_EVT_LANGUAGE_CHANGED(id, func) EVT_COMMAND(id, EVT_LANGUAGE_CHANGED, func)
