// What the engine and its renderer process say to each other over one socket.
//
// The engine starts the renderer with the socket on kChannelFd and writes the job: a list
// of NUL-terminated fields, each record a tag followed by its values, then closes its
// writing side. The renderer answers with one line per report:
//   "<n>"   progress of the running phase (0..100): four phases, the k-th covering the
//           k-th quarter of the page list, each rising and ending with exactly one 100;
//   "."     a page finished without changing the progress value;
//   "done"  the PDF is written.
// Anything else, or the end of the stream without "done", is a failure.
#pragma once

namespace render_protocol {

constexpr int kChannelFd = 3;
// Where a renderer that starts itself over (see kResume) finds its job.
constexpr int kJobFd = 4;

// Job records.
constexpr char kSetting[] = "set";  // name, value: a global setting, in the order to apply
constexpr char kScriptTime[] = "scripttime";  // seconds a page's scripts may run (0: no end)
constexpr char kAllow[] = "allow";  // folder: the only one pages may read local files from
constexpr char kPage[] = "page";    // path: the next page, in print order

// Report lines.
constexpr char kAlive[] = ".";
constexpr char kDone[] = "done";

// The renderer's argument, followed by a page index, when it starts itself over after a
// page's scripts ran too long: pages before it are already rendered, it prints without
// scripts, the reports go on where they were.
constexpr char kResume[] = "--resume";

// The renderer executable, installed beside the engine library.
constexpr char kRendererName[] = "qbx_renderer";

}  // namespace render_protocol
