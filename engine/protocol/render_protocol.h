// What the engine and its renderer processes say to each other, one socket per renderer.
//
// The engine starts each renderer with its socket on kChannelFd and writes the job: a
// list of NUL-terminated fields, each record a tag followed by its values, then closes its
// writing side. The renderers of one book share its page list as a queue (kQueueFd): each
// takes the next page nobody has taken, renders it into its own page PDF and takes the
// next. Where several renderers share a book, one more process, the joiner, joins the
// page PDFs into the output in page-list order as they are finished; a renderer alone
// joins them after its last page. A renderer answers with one line per report:
//   "."     one page of the book is finished (rendered, or a folder left out);
//   "done"  the PDF is written (the joiner, or a renderer alone).
// A renderer that ends without "done" found no page left to take. Anything else, or a
// process that ends with another status than 0, is a failure.
#pragma once

#include <cstddef>
#include <string>

namespace render_protocol {

constexpr int kChannelFd = 3;
// Where a renderer that starts itself over (see kResume) finds its job.
constexpr int kJobFd = 4;
// The shared page queue (see PageQueue), zero-filled at the start.
constexpr int kQueueFd = 5;

// Job records.
constexpr char kSetting[] = "set";  // name, value: a global setting, in the order to apply
constexpr char kScriptTime[] = "scripttime";  // seconds a page's scripts may run (0: no end)
constexpr char kAllow[] = "allow";  // folder: the only one pages may read local files from
constexpr char kPage[] = "page";    // path: the next page, in print order
// renderers: the page queue is on kQueueFd, shared by this many renderers (1 to
// kQueueMostRenderers; more than 1: with a joiner). Without it the renderer makes a queue
// of its own and renders the whole book alone.
constexpr char kQueue[] = "queue";
constexpr unsigned kQueueMostRenderers = 64;
// kJoiner: this process renders nothing; it joins the pages the renderers finish.
constexpr char kRole[] = "role";
constexpr char kJoiner[] = "joiner";

// Report lines.
constexpr char kPageDone[] = ".";
constexpr char kDone[] = "done";

// The renderer's argument, followed by a page index, when it starts itself over after a
// page's scripts ran too long: that page prints without scripts, then the renderer goes
// on taking pages from the queue.
constexpr char kResume[] = "--resume";

// Where each element that a link of the book names by its fragment ("chapter.xhtml#part")
// is printed: the engine puts a link to this address, followed by the element's id
// percent-encoded, at the element's place in its page; the renderer prints it as a link
// annotation there, and the joining makes it the destination of the links to that
// fragment and removes it. A file: address, so that one left over is never kept.
constexpr char kLinkTargetMark[] = "file:///qbx-link-target/";

// The renderer executable, installed beside the engine library.
constexpr char kRendererName[] = "qbx_renderer";

// Appends one field to a job.
inline void AddField(std::string* job, const std::string& value) {
  job->append(value);
  job->push_back('\0');
}

// The PDF of the page at index in the page list, beside the book's output.
inline std::string PartPath(const std::string& out, size_t index) {
  return out + "." + std::to_string(index) + ".pdf";
}

}  // namespace render_protocol
