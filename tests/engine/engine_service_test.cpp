// The engine as the program sees it: the built library loaded by path.
#include <gtest/gtest.h>

#include <fstream>

#include <engine/qbx_engine_loader.h>

#include "engine_test_support.h"
#include "epub_builder.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

namespace fs = engine_test::fs;
using engine_test::ListTree;
using engine_test::ProgressLog;
using Reports = std::vector<double>;
using Tree = std::vector<std::string>;

class EngineServiceTest : public ::testing::Test {
 protected:
  // The engine library is loaded once for the whole suite and shared by every test; if loading
  // fails, the loader's Error text is reported.
  static void SetUpTestSuite() {
    engine_ = new QboxEngineLoader;
    ASSERT_TRUE(engine_->Load(QBX_ENGINE_PATH)) << engine_->Error();
  }
  static void TearDownTestSuite() {
    delete engine_;
    engine_ = nullptr;
  }
  void SetUp() override {
    // One record for every conversion of a test: a record may be used any number of times.
    service_ = engine_->CreateService();
    ASSERT_NE(service_, nullptr);
    // root_ is a fresh sandbox for each test. The work and out folders are made in it, and epub_
    // is only a path until a test writes a book there.
    work_ = root_ / "work";
    fs::create_directories(work_);
    fs::create_directories(root_ / "out");
    epub_ = root_ / "book.epub";
  }
  // Only done is cleared, so each call's reports stand alone; bad_total keeps counting across all
  // the conversions of a test. log_ is the callback's context, and the output always goes to
  // out/book.pdf.
  int Convert(const std::string& work_folder) {
    log_.done.clear();
    return service_->convert(service_.get(), epub_.c_str(), (root_ / "out/book.pdf").c_str(),
                             work_folder.c_str(), nullptr, nullptr, &log_, &ProgressLog::Record);
  }
  // The engine must have made qbx_temp_dir inside the work folder and left it empty, whatever
  // status the conversion ended with.
  bool TempDirEmpty() const {
    return fs::is_directory(work_ + "/qbx_temp_dir") && ListTree(work_ + "/qbx_temp_dir").empty();
  }
  // The sandbox outside the work folder.
  Tree OutsideWork() const {
    Tree outside;
    for (const auto& entry : ListTree(root_.path()))
      if (entry.rfind("work", 0) != 0) outside.push_back(entry);
    return outside;
  }

  static QboxEngineLoader* engine_;
  QboxEngineLoader::Service service_;
  TempFolder root_;
  std::string work_, epub_;
  ProgressLog log_;
};

QboxEngineLoader* EngineServiceTest::engine_ = nullptr;

// The book is taken by value, so the three-page book that several cases share stays unchanged.
EpubBuilder WithEntry(EpubBuilder book, const std::string& name, const std::string& data) {
  book.Add(name, data);
  return book;
}

TEST_F(EngineServiceTest, StatusCodesAndReports) {
  const EpubBuilder three = EpubBuilder::SimpleBook({"a", "b", "c"});
  EpubBuilder no_container;
  no_container.Add("mimetype", "application/epub+zip").Add("OEBPS/content.opf", "<package/>");
  const struct {
    const char* what;
    EpubBuilder book;
    int status;
    Reports reports;
  } cases[] = {
      {"encrypted book",
       WithEntry(three, "META-INF/encryption.xml", "<encryption/>"),
       QBX_STATUS_ENCRYPTED,
       {5}},
      {"no container", no_container, QBX_STATUS_CONVERT_FAILED, {5}},
      {"three pages",
       three,
       QBX_STATUS_CONVERTED,
       {5, 10, 10, 13, 16, 20, 37, 54, 71, 88, 90, 100}},
      {"parent entry",
       WithEntry(three, "../../../../escaped.txt", "x"),
       QBX_STATUS_UNPACK_FAILED,
       {}},
      {"absolute entry",
       WithEntry(three, root_ / "absolute.txt", "x"),
       QBX_STATUS_UNPACK_FAILED,
       {}},
      {"backslash entry",
       WithEntry(three, "..\\..\\..\\..\\backslash.txt", "x"),
       QBX_STATUS_UNPACK_FAILED,
       {}},
      {"symlink entry",
       EpubBuilder(three).AddSymlink("OEBPS/link", root_.path()),
       QBX_STATUS_UNPACK_FAILED,
       {}},
  };
  // Every case writes over the same epub_ and reuses the work folder. The encrypted book and the
  // one with no container report only 5 before they fail, while refused archives report nothing at
  // all.
  for (const auto& c : cases) {
    ASSERT_TRUE(c.book.Write(epub_)) << c.what;
    EXPECT_EQ(Convert(work_), c.status) << c.what;
    EXPECT_EQ(log_.done, c.reports) << c.what;
    EXPECT_EQ(log_.bad_total, 0) << c.what;
    EXPECT_TRUE(TempDirEmpty()) << c.what;
    // Only a converted book leaves out/book.pdf behind, and removing it lets the next case start
    // from the same tree.
    const Tree outside = c.status == QBX_STATUS_CONVERTED ? Tree{"book.epub", "out", "out/book.pdf"}
                                                          : Tree{"book.epub", "out"};
    EXPECT_EQ(OutsideWork(), outside) << c.what;
    fs::remove(root_ / "out/book.pdf");
  }

  // A file that is no zip fails at unpacking, before any progress report.
  WriteFile(epub_, "not a zip archive");
  EXPECT_EQ(Convert(work_), QBX_STATUS_UNPACK_FAILED);
  EXPECT_TRUE(log_.done.empty());
  EXPECT_TRUE(TempDirEmpty());
}

TEST_F(EngineServiceTest, WorkFolderWithOrWithoutFinalSlash) {
  ASSERT_TRUE(EpubBuilder::SimpleBook({"a", "b", "c"}).Write(epub_));
  // A bare folder and one ending in '/' must convert alike and leave nothing but qbx_temp_dir in
  // the work folder.
  for (const std::string& given : {work_, work_ + "/"}) {
    // A leftover of an interrupted run goes when the next conversion starts.
    WriteFile(work_ + "/qbx_temp_dir/20200101000000000/unzip/x", "left");
    const std::string copy = given;
    EXPECT_EQ(Convert(given), QBX_STATUS_CONVERTED) << given;
    // This shows the engine did not write through the work folder string it was given.
    EXPECT_EQ(given, copy);
    EXPECT_EQ(log_.done, (Reports{5, 10, 10, 13, 16, 20, 37, 54, 71, 88, 90, 100})) << given;
    EXPECT_EQ(ListTree(work_), (Tree{"qbx_temp_dir"})) << given;
  }
}

TEST_F(EngineServiceTest, EmptyWorkFolderOrNoCallback) {
  ASSERT_TRUE(EpubBuilder::SimpleBook({"a"}).Write(epub_));
  // An empty work folder fails the conversion; comparing with before shows that no qbx_temp_dir
  // was made in the current directory instead.
  const bool before = fs::exists("qbx_temp_dir");
  EXPECT_EQ(Convert(""), QBX_STATUS_CONVERT_FAILED);
  EXPECT_TRUE(log_.done.empty());
  EXPECT_EQ(fs::exists("qbx_temp_dir"), before);

  // With no context and no progress callback, the conversion still returns 0 and empties its temp
  // folder.
  EXPECT_EQ(service_->convert(service_.get(), epub_.c_str(), (root_ / "out/b.pdf").c_str(),
                              work_.c_str(), nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_TRUE(TempDirEmpty());
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKib(const std::string& field) {
  // Returns -1 when the field is absent; std::stol skips the blanks after the colon and stops
  // before the unit.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, field.size() + 1, field + ":") == 0)
      return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// A package whose entities expand a few MiB of text into hundreds (each item's media
// type a 4 KB entity, within expat's own amplification limit) fails the book at its
// first entity declaration, before anything is expanded or rendered.
TEST_F(EngineServiceTest, PackageDeclaringEntitiesFailsWithoutExpandingThem) {
  std::string items;
  // Each of the 40000 items names &b;, which is four copies of a 1000-character entity, so
  // expanding them all would come to about 160 MB of text.
  for (int i = 0; i < 40000; ++i)
    items += "<item id=\"i" + std::to_string(i) + "\" href=\"page1.xhtml\" media-type=\"&b;\"/>\n";
  const std::string package =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE package [\n<!ENTITY a \"" + std::string(1000, 'x') +
      "\">\n<!ENTITY b \"&a;&a;&a;&a;\">\n]>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
      "version=\"2.0\"><manifest>" +
      items +
      "</manifest><spine><itemref idref=\"i0\"/>"
      "</spine></package>\n";
  ASSERT_TRUE(EpubBuilder::SimpleBook({"a"}).Add("OEBPS/content.opf", package).Write(epub_));
  // The peak resident size starts again from the present one.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKib("VmRSS");
  ASSERT_GT(before, 0);
  // The captured stderr is thrown away, which keeps whatever the engine prints about the failed
  // book out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Convert(work_), QBX_STATUS_CONVERT_FAILED);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(log_.done, Reports{5});
  // The peak may grow by less than 32 MiB (32 * 1024 KiB), far below the expanded size.
  EXPECT_LT(StatusKib("VmHWM") - before, 32 * 1024);
  EXPECT_TRUE(TempDirEmpty());
}

TEST_F(EngineServiceTest, ClearReportsTheRendererShutdown) { EXPECT_EQ(engine_->Clear(), 1); }

}  // namespace
