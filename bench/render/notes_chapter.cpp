/*
 * Writes a test chapter of cross-references and checks, in its PDF, where those links land. Xhtml
 * puts references R1..Rn in the running text, grouped five to a paragraph, each pointing to note
 * n. Under a second heading, each note paragraph opens with a link Bn back to its reference,
 * followed by the word Nn. Land reads the PDF's words and links. Each R or B link passes when it
 * opens on the sheet where its partner word (Nn or Rn) is first printed, at a height near that
 * word's top.
 */
#include "notes_chapter.h"

#include <map>

#include "book_figures.h"

namespace {
// How far above its word a link may open: the line the word starts, and its leading.
constexpr double kReach = 30;
// References in one paragraph.
constexpr size_t kPerParagraph = 5;
}  // namespace

// Example with 7 notes: n=1 opens a paragraph and n=5 closes it, then n=6 opens one that n==notes
// closes at 7.
std::string NotesChapter::Xhtml(size_t notes) {
  std::string body = "<h1>Notes</h1>";
  for (size_t n = 1; n <= notes; ++n) {
    const std::string number = std::to_string(n);
    if (n % kPerParagraph == 1) body += "<p>";
    body += "Sentence " + number + " of the chapter says something worth a note <a id=\"r" +
            number + "\" href=\"#n" + number + "\">R" + number + "</a> in passing. ";
    if (n % kPerParagraph == 0 || n == notes) body += "</p>\n";
  }
  body += "<h2>The notes</h2>\n";
  for (size_t n = 1; n <= notes; ++n) {
    const std::string number = std::to_string(n);
    body += "<p id=\"n" + number + "\"><a href=\"#r" + number + "\">B" + number + "</a> N" +
            number + " is the text of note " + number + ", a few words long.</p>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Notes</title></head><body>" +
         body + "</body></html>\n";
}

NotesChapter::Landing NotesChapter::Land(const std::string& pdf) {
  const std::vector<std::vector<BookFigures::Word>> sheets = BookFigures::Words(pdf);
  // Where each word is first printed: its sheet and its top.
  std::map<std::string, std::pair<size_t, double>> first;
  for (size_t s = 0; s < sheets.size(); ++s) {
    for (const BookFigures::Word& word : sheets[s])
      first.emplace(word.text, std::make_pair(s, word.top));
  }
  Landing landing;
  for (const BookFigures::Link& link : BookFigures::Links(pdf)) {
    // Only links whose text is R or B followed by at least one character are judged; other links
    // are skipped.
    if (link.text.size() < 2 || (link.text[0] != 'R' && link.text[0] != 'B')) continue;
    ++landing.links;
    // "R12" must land at "N12", the word that begins note 12; "B12" must land back at "R12".
    const std::string target = (link.text[0] == 'R' ? "N" : "R") + link.text.substr(1);
    const auto word = first.find(target);
    if (word != first.end() && link.target == word->second.first &&
        link.top <= word->second.second + 1 && link.top >= word->second.second - kReach) {
      ++landing.on_target;
    } else {
      landing.missed.push_back(link.text + " (sheet " + std::to_string(link.sheet + 1) + " to " +
                               std::to_string(link.target + 1) + ")");
    }
  }
  return landing;
}
