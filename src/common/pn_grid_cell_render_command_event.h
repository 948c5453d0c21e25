// The state of one grid row's status cell during a conversion, sent from the
// conversion thread to the file list.
#pragma once

#include <wx/event.h>

enum CellRenderState {
  RENDER_CONVERTING = 0,
  RENDER_PROGRESS = 1,  // the event's integer holds the percentage
  RENDER_STOPPED = 2,
  RENDER_FAILED = 3,
};

class PnGridCellRenderCommandEvent : public wxCommandEvent {
 public:
  PnGridCellRenderCommandEvent(wxEventType type = wxEVT_NULL, int id = 0)
      : wxCommandEvent(type, id) {}
  ~PnGridCellRenderCommandEvent() override {}

  // Kept so that a copy made by the toolkit stays a row event.
  wxEvent* Clone() const override { return new PnGridCellRenderCommandEvent(*this); }

  int GetRow() const { return row_; }
  void SetRow(int row) { row_ = row; }
  int GetCol() const { return col_; }
  void SetCol(int col) { col_ = col; }
  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }

 private:
  int row_ = 0;
  int col_ = 0;
  int state_ = RENDER_PROGRESS;
};

typedef void (wxEvtHandler::*PnGridCellRenderCommandEventFunction)(PnGridCellRenderCommandEvent&);
#define PnGridCellRenderCommandEventHandler(func) \
  wxEVENT_HANDLER_CAST(PnGridCellRenderCommandEventFunction, func)
