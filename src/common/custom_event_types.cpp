/*
 * Defines the storage of each event tag declared in the header; each wxDEFINE_EVENT here must
 * match one wxDECLARE_EVENT there.
 */
#include <common/custom_event_types.h>

wxDEFINE_EVENT(EVT_FILES_ADDED, wxCommandEvent);
wxDEFINE_EVENT(EVT_CONVERT_ALL, wxCommandEvent);
wxDEFINE_EVENT(EVT_GRID_CELL_RENDER, PnGridCellRenderCommandEvent);
wxDEFINE_EVENT(EVT_CONVERT_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(EVT_UPDATE_CHECKED, wxCommandEvent);
wxDEFINE_EVENT(EVT_LANGUAGE_CHANGED, wxCommandEvent);
