// Helpers for the control tests: bitmaps made by the tests, pixel reads, synthesized
// mouse events and a shown top-level window to put controls on.
#pragma once

#include <memory>
#include <ostream>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>

// A bitmap of one colour.
wxBitmap SolidBitmap(int width, int height, const wxColour& colour);

// A bitmap whose pixel (x, y) has red x % 256 and green y % 256 (blue 0), so a piece cut
// from it tells where it came from.
wxBitmap PositionBitmap(int width, int height);

// A bitmap that counts its own deletion, to see who deletes what.
class CountedBitmap : public wxBitmap {
 public:
  CountedBitmap(const wxBitmap& source, int* deleted) : wxBitmap(source), deleted_(deleted) {}
  ~CountedBitmap() override { ++*deleted_; }

 private:
  int* deleted_;
};

// The colour at (x, y) of a bitmap.
wxColour PixelAt(const wxBitmap& bitmap, int x, int y);

// Colours print as (r, g, b) in failure messages.
void PrintTo(const wxColour& colour, std::ostream* out);

// Draws into a fresh bitmap of the given size, first filled with the fill colour.
template <typename Painter>
wxBitmap PaintInto(const wxSize& size, const wxColour& fill, Painter paint);

// Sends a mouse event of the given type at (x, y) in the window's client coordinates to
// the window's own event handler; returns whether a handler processed it.
bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool control_down = false,
               bool left_down = false);

// A shown frame at a fixed screen position, destroyed with the holder.
struct FrameDeleter {
  void operator()(wxFrame* frame) const;
};
using FramePtr = std::unique_ptr<wxFrame, FrameDeleter>;
FramePtr MakeFrame(const wxPoint& pos = wxPoint(100, 100), const wxSize& size = wxSize(400, 300),
                   long style = wxDEFAULT_FRAME_STYLE);

// Lets the toolkit handle pending events (map, configure) so positions are settled.
void Settle();

#include "control_test_support_impl.h"
