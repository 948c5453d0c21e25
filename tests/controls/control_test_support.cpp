/*
 * Builds the bitmaps, pixel reads, mouse events and shown frames the control tests share. Bitmaps
 * are made from wxImage pixels, and pixels are read back through a converted image. Mouse events
 * go straight to a window's own event handler, bypassing the toolkit's input. MakeFrame and the
 * frame's deleter both call Settle, so a test starts only after its frame is shown and ends only
 * after it is destroyed.
 */
#include "control_test_support.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

wxBitmap SolidBitmap(int width, int height, const wxColour& colour) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  return wxBitmap(image, 24);
}

wxBitmap PositionBitmap(int width, int height) {
  wxImage image(width, height);
  for (int y = 0; y < height; ++y) {
    // Channels wrap at 256: in a 400-wide bitmap, x 300 reads red 44, so only positions under 256
    // are told apart.
    for (int x = 0; x < width; ++x) image.SetRGB(x, y, x % 256, y % 256, 0);
  }
  return wxBitmap(image, 24);
}

wxColour PixelAt(const wxBitmap& bitmap, int x, int y) {
  const wxImage image = bitmap.ConvertToImage();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void PrintTo(const wxColour& colour, std::ostream* out) {
  *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue())
       << ")";
}

bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool control_down,
               bool left_down) {
  wxMouseEvent event(type);
  event.SetEventObject(window);
  event.SetId(window->GetId());
  event.SetPosition(wxPoint(x, y));
  event.SetControlDown(control_down);
  event.SetRawControlDown(control_down);
  // The left button reads as down for a press or a double click even when left_down is false; for
  // other event types only the argument decides.
  event.SetLeftDown(left_down || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
  return window->GetEventHandler()->ProcessEvent(event);
}

void FrameDeleter::operator()(wxFrame* frame) const {
  // Any capture is released first, so a frame that still holds the mouse does not keep it after it
  // is destroyed.
  if (frame->HasCapture()) frame->ReleaseMouse();
  frame->Destroy();
  Settle();
}

FramePtr MakeFrame(const wxPoint& pos, const wxSize& size, long style) {
  FramePtr frame(new wxFrame(nullptr, wxID_ANY, "controls", pos, size, style));
  frame->Show();
  Settle();
  return frame;
}

void Settle() {
  // Five yields, each followed by a short sleep, give the toolkit time to deliver map and
  // configure events; ProcessIdle then runs the idle handlers.
  for (int i = 0; i < 5; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
  wxTheApp->ProcessIdle();
}
