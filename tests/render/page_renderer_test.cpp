// What the renderer tells from a page before rendering it: whether it may run scripts.
#include <gtest/gtest.h>

#include <engine/renderer/page_renderer.h>

#include "temp_folder.h"
#include "test_files.h"

// HasScriptElement must match a script element whatever its letter case, namespace prefix, or line
// break before the closing bracket. It must not match noscript, a longer name such as scripts, the
// word in text, an escaped tag, or an empty page.
TEST(PageRenderer, FindsScriptElements) {
  const struct {
    const char* text;
    bool script;
  } cases[] = {
      {"<html><head><script>var a;</script></head></html>", true},
      {"<html><body><SCRIPT type=\"text/javascript\"/></body></html>", true},
      {"<h:html xmlns:h=\"x\"><h:script src=\"a.js\"/></h:html>", true},
      {"<svg><script\n>1</script></svg>", true},
      {"<html><body><noscript>no</noscript><p>script</p></body></html>", false},
      {"<html><body><scripts/><p>&lt;script&gt;</p></body></html>", false},
      {"", false},
  };
  // One file is rewritten for each case, so each check reads only that case's text.
  const TempFolder folder;
  const std::string page = folder / "page";
  for (const auto& c : cases) {
    WriteFile(page, c.text);
    EXPECT_EQ(PageRenderer::HasScriptElement(page), c.script) << c.text;
  }
  // A path that cannot be read gives false, the same as a page without scripts.
  EXPECT_FALSE(PageRenderer::HasScriptElement("/nonexistent/page.xhtml"));
}

// MayRunScripts goes beyond script elements: event attributes such as onload in any letter case,
// javascript: links, and frames, iframes, objects and embeds all count. The same words in text or
// inside other attributes' values, and a bare < in text, do not.
TEST(PageRenderer, TellsPagesThatMayRunScripts) {
  const struct {
    const char* text;
    bool scripts;
  } cases[] = {
      {"<html><head><script>var a;</script></head></html>", true},
      {"<html><body onload=\"for (;;) {}\"><p>x</p></body></html>", true},
      {"<svg><rect\nONCLICK='go()'/></svg>", true},
      {"<p><a href=\"JavaScript:go()\">go</a></p>", true},
      {"<p><iframe src=\"other.xhtml\"/></p>", true},
      {"<h:frame xmlns:h=\"x\" src=\"f.xhtml\"/>", true},
      {"<object data=\"a.svg\"></object>", true},
      {"<embed src=\"a.svg\"/>", true},
      {"<html><body><p class=\"one\" title=\"onload=x\">on and on</p>"
       "<p>script, onclick, iframe</p><noscript>n</noscript></body></html>",
       false},
      {"<p>a < b, b >on c</p><img src=\"one.png\" alt='x onerror=y'/>", false},
      {"", false},
  };
  const TempFolder folder;
  const std::string page = folder / "page";
  for (const auto& c : cases) {
    WriteFile(page, c.text);
    EXPECT_EQ(PageRenderer::MayRunScripts(page), c.scripts) << c.text;
  }
  EXPECT_FALSE(PageRenderer::MayRunScripts("/nonexistent/page.xhtml"));
}
