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
// is printed: the engine puts a mark, a "link" element whose href is this address followed
// by the element's id (PercentEncoded), at the element's place in its page; the renderer
// prints it as a link annotation there (WebKit makes them only of elements that are links:
// "a", "area" and "link" with an href), and the joining makes it the destination of the
// links to that fragment and removes it. A file: address, so that one left over is never
// kept.
constexpr char kLinkTargetMark[] = "file:///qbx-link-target/";
// The class of a mark set out of the flow (absolutely positioned); any other stands in
// its line.
constexpr char kOutOfFlowMark[] = "qbx-out-of-flow";

// A text as an address carries it: every byte but ASCII letters, digits and "-._~" as "%"
// and two upper-case hex digits.
inline std::string PercentEncoded(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char byte : text) {
    const unsigned char c = static_cast<unsigned char>(byte);
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (kept) {
      encoded.push_back(byte);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 15]);
    }
  }
  return encoded;
}

// The bytes a part of an address stands for: "%" and two hex digits (either case) is the
// byte they give, "%00" as well; any other "%" stays as written. The one decoding of
// fragments and mark ids on both sides, so that PercentDecoded(PercentEncoded(text)) is
// text for every text.
inline std::string PercentDecoded(const std::string& text) {
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? hex(text[i + 1]) : -1;
    const int low = high >= 0 ? hex(text[i + 2]) : -1;
    if (low >= 0) {
      decoded.push_back(static_cast<char>(high << 4 | low));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

// The user style sheet rules that make a mark print as a link and nothing else. User
// declarations marked important win over every declaration of the book, important ones
// too, so none of the book's rules that match a mark (":link", "[href]", "*", "::before",
// "::after") shows on it, moves it or sizes it. In its line a mark is an empty inline box
// 1 px wide whose margin takes the pixel back, with its parent's font: it takes no room
// and leaves the line as high as it was. Out of the flow it is 1 px square where it would
// stand in its line. Each declaration costs rendering time on a page of many marks (a
// shorthand such as "border" more than one property): only those that matter.
inline std::string LinkTargetMarkStyle() {
  const std::string mark = std::string("link[href^=\"") + kLinkTargetMark + "\"]";
  const std::string out_of_flow =
      std::string("link.") + kOutOfFlowMark + "[href^=\"" + kLinkTargetMark + "\"]";
  return mark +
         " { display: inline !important; position: static !important; float: none !important;"
         " padding: 0 0 0 1px !important; margin: 0 0 0 -1px !important;"
         " border-style: none !important; font: inherit !important;"
         " vertical-align: baseline !important; unicode-bidi: normal !important;"
         " visibility: visible !important; opacity: 1 !important;"
         " outline-style: none !important; box-shadow: none !important;"
         " background: none !important; -webkit-appearance: none !important;"
         " counter-increment: none !important; counter-reset: none !important; }\n" +
         out_of_flow +
         " { position: absolute !important; top: auto !important; left: auto !important;"
         " bottom: auto !important; right: auto !important; width: 1px !important;"
         " height: 1px !important; min-width: 0 !important; min-height: 0 !important;"
         " max-width: none !important; max-height: none !important; padding: 0 !important;"
         " margin: 0 !important; transform: none !important; }\n" +
         mark + "::before, " + mark +
         "::after { content: none !important; display: none !important; }\n";
}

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
