// Helpers shared by the rendering tests: PDF tools, the engine library, children.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <engine/qbx_service.h>

// RunTool, which the PDF helpers below are built on.
#include "run_tool.h"

// The names of the entries of a folder (none when it is missing).
std::set<std::string> EntryNames(const std::string& folder);

// A small opaque PNG picture at path.
bool WritePng(const std::string& path, int width, int height);

// pdftotext of the whole document, layout order.
std::string PdfText(const std::string& pdf);
// One pdfinfo field ("Pages", "Page size", "Title"), trimmed.
std::string PdfInfo(const std::string& pdf, const std::string& field);
// Width and height of every image embedded in the document ("pdfimages -list").
std::vector<std::pair<int, int>> PdfImageSizes(const std::string& pdf);
// Where a word lies on its page, in pt from the page's top-left corner ("pdftotext -bbox").
struct WordBox {
  int page;  // from 1
  double x_min, y_min, x_max, y_max;
  std::string text;  // its characters in the order they are drawn, left to right
};
// Every word of the document, in reading order.
std::vector<WordBox> PdfWords(const std::string& pdf);
// The position (xMin, yMin in pt) of the first word of page 1.
bool FirstWordPosition(const std::string& pdf, double* x, double* y);

// One book through a freshly loaded engine library, as the program's engine driver does
// it (dlopen, create, convert, free, dlclose). The status, or -1 when the library or an
// entry point cannot be had or the library does not unload.
int ConvertThroughLibrary(const std::string& library, const std::string& epub,
                          const std::string& pdf, const std::string& work,
                          const PdfSettings* settings, void* context, ProgressCallback progress);

// Running child processes of parent (this process unless given) with the given command
// name.
std::vector<pid_t> ChildrenNamed(const std::string& name, pid_t parent = 0);
// True when this process has no child left, not even one to be reaped.
bool NoChildLeft();

// The renderer started on a job the way the engine starts it (its channel on descriptor
// 3), but outside any sandbox and without a parent-death signal: the test holds the
// engine's end of the channel.
class RendererUnderTest {
 public:
  RendererUnderTest(const std::string& executable, const std::string& job);
  ~RendererUnderTest();
  RendererUnderTest(const RendererUnderTest&) = delete;
  RendererUnderTest& operator=(const RendererUnderTest&) = delete;

  pid_t pid() const { return pid_; }
  // Every report line until the renderer closes its end.
  std::vector<std::string> Reports();
  // Closes the engine's end of the channel.
  void Hangup();
  // Waits up to seconds for the renderer to end: its wait status, -1 while it runs.
  int WaitStatus(int seconds);

 private:
  pid_t pid_ = -1;
  int channel_ = -1;
};

// An XHTML page with the given body markup (and head markup).
std::string XhtmlPage(const std::string& body, const std::string& head = "");
