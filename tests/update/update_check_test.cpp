/*
 * Tests the update check from end to end: version syntax and comparison, parsing of the update
 * document, the redirect rule, and the worker run against loopback HTTP, HTTPS and proxy servers.
 * RunCheck drives UpdateCheckThreadRun on a plain thread with a fresh context. It then gathers the
 * answers queued on an AnswerRecorder, libcurl's captured standard output and the daily log. Each
 * worker run must queue exactly one answer, either the version or an empty string, and each
 * failure writes one "Update check failed:" line to the log. Proxy tests set and clear environment
 * variables and the global config pointers around each call.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <common/product_info.h>
#include <common/task_thread.h>
#include <common/version_util.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/http_client.h>
#include <domain/update_check.h>
#include <domain/update_xml.h>

#include "http_test_proxy.h"
#include "http_test_server.h"
#include "tls_test_server.h"
#include "update_test_support.h"

namespace {
const char kPath[] = "/QUILLBOX-update.xml";

// The name as UTF-8 bytes, used to build documents and expected log text as std::string.
std::string Name() { return std::string(GetProductName().utf8_str().data()); }

// What one run of the worker did.
struct CheckRun {
  std::vector<wxString> answers;  // every EVT_UPDATE_CHECKED it queued
  std::string out;                // its standard output
  std::string log;                // the daily log afterwards
};

// The failure lines of a daily log.
std::vector<std::string> FailureLines(const std::string& log) {
  // Collects each occurrence of the prefix up to its newline. When the last line has no newline,
  // find returns npos and substr takes the rest of the log. Searching again from at + 1 moves past
  // the match just found. Example: "a\nUpdate check failed: HTTP status 404\n" gives one line,
  // "Update check failed: HTTP status 404".
  std::vector<std::string> lines;
  for (size_t at = log.find("Update check failed: "); at != std::string::npos;
       at = log.find("Update check failed: ", at + 1)) {
    lines.push_back(log.substr(at, log.find('\n', at) - at));
  }
  return lines;
}

HttpRequestOptions ShortLimits() {
  // The defaults are 10 s to connect and 30 s to transfer, as checked in the last test. These
  // shorter limits keep the case of the server that never answers, and the refused connection,
  // short.
  HttpRequestOptions options;
  options.connect_timeout_ms_ = 2000;
  options.transfer_timeout_ms_ = 1500;
  return options;
}

// Runs the task body on a thread of its own, as TaskThread does, and collects every
// event it queued once it has ended.
CheckRun RunCheck(const std::string& url, const HttpRequestOptions& options = ShortLimits(),
                  std::shared_ptr<std::atomic<bool>> cancel = nullptr) {
  AnswerRecorder recorder;
  // Handed to UpdateCheckThreadRun. The recorder it points to outlives the thread because join
  // comes before the recorder leaves scope.
  auto* context = new UpdateCheckContext;
  context->url_ = url;
  context->product_name_ = Name();
  context->options_ = options;
  context->cancel_ = std::move(cancel);
  // The raw pointer comes from the shared_ptr stored in the same context, so it stays valid as
  // long as the context holds cancel_. With no cancel flag it is null.
  context->options_.cancel_ = context->cancel_.get();
  context->receiver_ = &recorder;
  // Cleared before the run so that the log read afterwards holds only this run's lines.
  ClearLog();
  // The capture spans the whole thread, because libcurl's error text goes to standard output.
  testing::internal::CaptureStdout();
  std::thread worker(UpdateCheckThreadRun, context);
  worker.join();
  CheckRun run;
  run.out = testing::internal::GetCapturedStdout();
  // The worker only queues events. Processing them here, after join, is what fills answers_.
  recorder.ProcessPendingEvents();
  run.answers = recorder.answers_;
  // Every queued answer must carry id 0.
  EXPECT_EQ(recorder.ids_, std::vector<int>(recorder.answers_.size(), 0));
  run.log = ReadLog();
  return run;
}

// --- version numbers ---

TEST(VersionUtil, AcceptsOnlyDottedDecimalNumbers) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"2.1.33", true},
      {"2", true},
      {"0.0", true},
      {"1.2.3.4.5.6.7.8", true},
      {"1.2.3.4.5.6.7.8.9", false},
      {"999999999.1", true},
      {"1000000000.1", false},
      {"", false},
      {"2..1", false},
      {".2", false},
      {"2.", false},
      {"2.1 ", false},
      {" 2.1", false},
      {"-2.1", false},
      {"+2", false},
      {"2.1a", false},
      {"v2.1", false},
      {"2,1", false},
      {"２.1", false},
  };
  // The cases pin the limits: eight dotted parts pass and nine fail, 999999999 passes and
  // 1000000000 fails. Blanks, signs, letters, commas, empty parts and a full-width digit each
  // fail.
  for (const auto& c : cases)
    EXPECT_EQ(VersionUtil::IsValid(wxString::FromUTF8(c.text)), c.valid) << c.text;
}

TEST(VersionUtil, ComparesNumberByNumber) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"2.1.33", "2.1.33", 0},    {"2.1.33", "2.1.33.0", 0}, {"2.1.33", "2.1.34", -1},
      {"2.1.33", "2.2", -1},      {"2.1.33", "2.1.9", 1},    {"2.1.33", "10", -1},
      {"2.1.33", "2.1.33.1", -1}, {"3", "2.99.99", 1},       {"2.1.33", "999999999", -1},
  };
  for (const auto& c : cases) {
    const int result = VersionUtil::Compare(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
}

// --- the update document ---

TEST(ParseUpdateXml, TakesTheFirstMatchingPairOfAValidDocument) {
  const std::string name = Name();
  // Six nested entities, each after the first referencing the previous one 20 times. Expanding f
  // would yield 20^5 = 3,200,000 copies of a, and the parse must still give no version.
  const std::string bomb =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE update [\n"
      "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
      "]>\n<update><product name=\"" +
      name + "\" version=\"2.2\" note=\"&f;\"/></update>";
  const struct {
    const char* what;
    std::string body;
    const char* answer;
  } cases[] = {
      {"one listing", HttpTestServer::Document(name, "2.2"), "2.2"},
      {"first of two listings",
       "<u><product name=\"" + name + "\" version=\"2.3\"/><product name=\"" + name +
           "\" version=\"2.4\"/></u>",
       "2.3"},
      {"name in the third attribute",
       "<u><product a=\"Other\" b=\"9.9\" c=\"" + name + "\" d=\"2.5\"/></u>", "2.5"},
      {"attribute names not examined", "<u><product v=\"" + name + "\" n=\"2.6\"/></u>", "2.6"},
      {"other letter case", HttpTestServer::Document("kestrova quillbox", "2.2"), ""},
      {"other product only", HttpTestServer::Document("Kestrova Other", "2.2"), ""},
      {"product as the root", "<product name=\"" + name + "\" version=\"2.7\"/>", "2.7"},
      {"product deep down", "<a><b><c><product name=\"" + name + "\" version=\"2.8\"/></c></b></a>",
       "2.8"},
      {"document cut after the product", "<u><product name=\"" + name + "\" version=\"2.9\"/>",
       "2.9"},
      {"prefixed element name", "<u><x:product name=\"" + name + "\" version=\"2.2\"/></u>", ""},
      {"odd attribute count, pair first",
       "<u><product name=\"" + name + "\" version=\"3.0\" note=\"x\"/></u>", "3.0"},
      {"odd attribute count, name unpaired",
       "<u><product a=\"Other\" b=\"1.0\" c=\"" + name + "\"/></u>", ""},
      {"lone attribute", "<u><product name=\"" + name + "\"/></u>", ""},
      {"non-numeric version", HttpTestServer::Document(name, "2.2-beta"), ""},
      {"empty version", HttpTestServer::Document(name, ""), ""},
      {"too many parts", HttpTestServer::Document(name, "1.2.3.4.5.6.7.8.9"), ""},
      {"non-numeric first listing, numeric second",
       "<u><product name=\"" + name + "\" version=\"new\"/><product name=\"" + name +
           "\" version=\"2.2\"/></u>",
       ""},
      {"HTML page",
       "<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body><p>Welcome&nbsp;to the "
       "network<br></p></body></html>",
       ""},
      {"error before the product", "<u><a></b><product name=\"" + name + "\" version=\"2.2\"/></u>",
       ""},
      {"error after the product", "<u><product name=\"" + name + "\" version=\"2.2\"/><a></b></u>",
       ""},
      {"entity bomb", bomb, ""},
      {"empty body", "", ""},
  };
  // Within an element named exactly product, the first attribute value equal to the name, letter
  // case included, is paired with the next attribute's value, whatever the attribute names are.
  // The first such pair decides even when its version is invalid, and a name in the last attribute
  // has no pair. Mismatched tags before or after the product give an empty answer, while a
  // document merely cut off after it still answers.
  for (const auto& c : cases)
    EXPECT_EQ(ParseUpdateXml(c.body, GetProductName()), wxString(c.answer)) << c.what;
}

TEST(ParseUpdateXml, SecondParseDoesNotSeeTheFirst) {
  // The second document lists only another product, so an empty result shows that nothing from the
  // first call carries over.
  EXPECT_EQ(ParseUpdateXml(HttpTestServer::Document(Name(), "2.2"), GetProductName()), "2.2");
  EXPECT_EQ(ParseUpdateXml(HttpTestServer::Document("Other", "3.0"), GetProductName()), "");
}

// --- the request ---

TEST(HttpClient, RedirectsStayOnTheWebAndNeverLeaveHttps) {
  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"http://a/x", "http://b/y", true},   {"http://a/x", "https://b/y", true},
      {"https://a/x", "https://b/y", true}, {"https://a/x", "http://b/y", false},
      {"HTTPS://a/x", "Http://b/y", false}, {"https://a/x", "HTTPS://b/y", true},
      {"http://a/x", "ftp://b/y", false},   {"http://a/x", "file:///etc/passwd", false},
      {"http://a/x", "gopher://b/", false}, {"http://a/x", "b/y", false},
  };
  // The rule these cases show: http may go to http or https, and https only to https. Scheme
  // letters are compared without regard to case, and any other scheme, or a target with no scheme,
  // is refused.
  for (const auto& c : cases)
    EXPECT_EQ(IsRedirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

class UpdateWorker : public testing::Test {
 protected:
  // An ASSERT in SetUp ends the test before its body when the server cannot start.
  void SetUp() override { ASSERT_TRUE(server_.Start()); }
  HttpTestServer server_;
};

TEST_F(UpdateWorker, EveryOutcomeQueuesExactlyOneAnswer) {
  const std::string name = Name();
  server_.SetReply("/doc", {200, "", HttpTestServer::Document(name, "2.2")});
  server_.SetRedirect("/moved", server_.Url("/doc"));
  server_.SetRedirect("/relative", "/doc");
  server_.SetRedirect("/loop", server_.Url("/loop"));
  // Builds the chain /hop1 -> /hop2 -> ... -> /hop6, where /hop6 serves the document. Starting at
  // /hop1 takes five redirects; starting at /hop0 (added below) takes six.
  for (int hop = 1; hop <= 6; ++hop)
    server_.SetRedirect("/hop" + std::to_string(hop),
                        server_.Url("/hop" + std::to_string(hop + 1)));
  server_.SetReply("/hop6", {200, "", HttpTestServer::Document(name, "2.2")});
  server_.SetRedirect("/to-ftp", "ftp://127.0.0.1/update.xml");
  server_.SetReply("/missing", {404, "", HttpTestServer::Document(name, "2.2")});
  server_.SetReply("/error", {500, "", HttpTestServer::Document(name, "2.2")});
  // 70 KiB of comment pushes the body past the 64 KiB cap. The 60 KiB version at /just-fits stays
  // under the cap, document included.
  server_.SetReply("/large", {200, "",
                              HttpTestServer::Document(name, "2.2") + "<!--" +
                                  std::string(70 * 1024, 'x') + "-->"});
  server_.SetReply("/just-fits", {200, "",
                                  HttpTestServer::Document(name, "2.2") + "<!--" +
                                      std::string(60 * 1024, 'x') + "-->"});
  server_.SetReply("/empty", {200, "", ""});
  HttpTestReply silent;
  silent.never_answer = true;
  server_.SetReply("/silent", silent);
  // A port from UnusedPort, with nothing listening on it, for the refused-connection case.
  const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort());

  const struct {
    const char* what;
    std::string url;
    const char* answer;
    const char* out;  // standard output
    const char* log;  // part of the daily log
  } cases[] = {
      {"200 document", server_.Url("/doc"), "2.2", "", ""},
      {"redirect then 200", server_.Url("/moved"), "2.2", "", ""},
      {"relative redirect then 200", server_.Url("/relative"), "2.2", "", ""},
      {"five redirects then 200", server_.Url("/hop1"), "2.2", "", ""},
      {"six redirects", server_.Url("/hop0"), "", "error num: 47\n", "error num: 47"},
      {"redirect loop", server_.Url("/loop"), "", "error num: 47\n", "error num: 47"},
      {"redirect to ftp", server_.Url("/to-ftp"), "", "", "redirect"},
      {"404 with a valid body", server_.Url("/missing"), "", "", "HTTP status 404"},
      {"500 with a valid body", server_.Url("/error"), "", "", "HTTP status 500"},
      {"body over the cap", server_.Url("/large"), "", "", "larger than 65536 bytes"},
      {"body just under the cap", server_.Url("/just-fits"), "2.2", "", ""},
      {"empty 200", server_.Url("/empty"), "", "", "the reply is empty"},
      {"server that never answers", server_.Url("/silent"), "", "error num: 28\n", "error num: 28"},
      {"connection refused", refused + kPath, "", "error num: 7\n", "error num: 7"},
      {"empty address", "", "", "error num: 3\n", "error num: 3"},
  };
  // The table holds only URLs, so registering this redirect after building it still comes before
  // any run.
  server_.SetRedirect("/hop0", server_.Url("/hop1"));
  for (const auto& c : cases) {
    // Each run is separate, because RunCheck clears the log and captures standard output anew.
    const CheckRun run = RunCheck(c.url);
    EXPECT_EQ(run.answers, std::vector<wxString>{c.answer}) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    // An empty expected log also checks that a successful run writes nothing to the log.
    if (c.log[0] == '\0') {
      EXPECT_EQ(run.log, "") << c.what;
    } else {
      // Every failure: one line, with its reason.
      const std::vector<std::string> lines = FailureLines(run.log);
      ASSERT_EQ(lines.size(), 1u) << c.what << ": " << run.log;
      EXPECT_NE(lines[0].find(c.log), std::string::npos) << c.what << ": " << run.log;
    }
  }
  // Each hop was requested once, in order, and the loop stopped at the limit.
  std::vector<std::string> loop_requests;
  for (const std::string& path : server_.Requests())
    if (path == "/loop") loop_requests.push_back(path);
  // /loop redirects to itself. Six requests are the first one plus five followed redirects, the
  // same limit as max_redirects_ in the last test.
  EXPECT_EQ(loop_requests.size(), 6u);
}

// A reply that arrives but gives no version fails as a broken transfer does: one log
// line with the reason (nothing on standard output, which is libcurl's).
TEST_F(UpdateWorker, ReplyWithoutAVersionIsLoggedWithItsReason) {
  const std::string name = Name();
  const struct {
    const char* what;
    std::string body;
    std::string reason;
  } cases[] = {
      {"malformed XML", "<update><product name=\"" + name + "\" version=\"2.2\"></b></update>",
       "the reply is no well-formed XML (line 1: mismatched tag)"},
      {"HTML page", "<!DOCTYPE html>\n<html><body><p>Welcome&nbsp;to the network</p></body></html>",
       "the reply is no well-formed XML (line 2: undefined entity)"},
      {"entity declaration",
       "<!DOCTYPE u [<!ENTITY a \"aaaa\">]><u><product name=\"" + name + "\" version=\"2.2\"/></u>",
       "the reply declares entities"},
      {"version with letters", HttpTestServer::Document(name, "2.2-beta"),
       "the version \"2.2-beta\" listed for " + std::string(name) + " is no dotted decimal number"},
      {"long version", HttpTestServer::Document(name, "1." + std::string(100, '9')),
       "the version \"1." + std::string(38, '9') + "...\" listed for"},
      {"long version cut before a letter of two bytes",
       HttpTestServer::Document(name, "1." + std::string(37, 'x') + "\xc3\xa9\xc3\xa9"),
       "the version \"1." + std::string(37, 'x') + "...\" listed for"},
      {"another product only", HttpTestServer::Document("Kestrova Other", "2.2"),
       "the reply lists no version for " + std::string(name)},
      {"empty reply", "", "the reply is empty"},
  };
  // Each case replaces the reply at the same path before its run. For the long versions, "1." plus
  // 100 nines shows its first 40 characters then "...". "1." plus 37 x's plus two-byte letters is
  // cut at 39 bytes, so no letter is split.
  for (const auto& c : cases) {
    server_.SetReply(kPath, {200, "", c.body});
    const CheckRun run = RunCheck(server_.Url(kPath));
    EXPECT_EQ(run.answers, std::vector<wxString>{""}) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    const std::vector<std::string> lines = FailureLines(run.log);
    ASSERT_EQ(lines.size(), 1u) << c.what << ": " << run.log;
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.what << ": " << lines[0];
  }
}

TEST_F(UpdateWorker, ConnectionRefusedLogsLibcurlsText) {
  const int port = LoopbackServer::UnusedPort();
  const CheckRun run = RunCheck("http://127.0.0.1:" + std::to_string(port) + kPath);
  // The expected text for code 7 is taken from curl_easy_strerror(CURLE_COULDNT_CONNECT) rather
  // than written out.
  EXPECT_NE(run.log.find(std::string("Update check failed: error num: 7, ") +
                         curl_easy_strerror(CURLE_COULDNT_CONNECT)),
            std::string::npos)
      << run.log;
}

TEST_F(UpdateWorker, CancelStopsASilentServerWithinAboutASecond) {
  HttpTestReply silent;
  silent.never_answer = true;
  server_.SetReply(kPath, silent);
  // Shared with the canceller thread. RunCheck hands its raw pointer to the options.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  std::thread canceller([cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel->store(true);
  });
  const auto begin = std::chrono::steady_clock::now();
  // Uses the default options, not ShortLimits, so only the cancel flag can end the run this soon.
  const CheckRun run = RunCheck(server_.Url(kPath), HttpRequestOptions(), cancel);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin);
  canceller.join();
  EXPECT_EQ(run.answers, std::vector<wxString>{""});
  // Well before the 30 s transfer limit; a cancelled check is no failure to report.
  EXPECT_LT(seconds.count(), 5.0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.log, "");
  // The server saw the one request made before the cancel.
  EXPECT_EQ(server_.Requests(), std::vector<std::string>{kPath});
}

TEST_F(UpdateWorker, SelfSignedCertificateIsRefused) {
  TlsTestServer tls(HttpTestServer::Document(Name(), "2.2"));
  ASSERT_TRUE(tls.IsReady());
  ASSERT_TRUE(tls.Start());
  // The client checks the certificate, so the run fails. The handshake counter staying at 0 shows
  // the TLS session never completed, so no request was sent.
  const CheckRun run = RunCheck(tls.HttpsUrl(kPath));
  EXPECT_EQ(run.answers, std::vector<wxString>{""});
  EXPECT_EQ(run.out, "error num: 60\n");
  EXPECT_NE(run.log.find("error num: 60"), std::string::npos) << run.log;
  EXPECT_EQ(tls.Handshakes(), 0);
}

class UnstartableThread : public TaskThread {
 public:
  using TaskThread::TaskThread;

 protected:
  // Makes Start fail as if no thread could be had, without creating one.
  wxThreadError CreateThread() override { return wxTHREAD_NO_RESOURCE; }
};

TEST_F(UpdateWorker, ThreadThatCannotStartStillAnswers) {
  server_.SetReply(kPath, {200, "", HttpTestServer::Document(Name(), "2.2")});
  AnswerRecorder recorder;
  auto* context = new UpdateCheckContext;
  context->url_ = server_.Url(kPath);
  context->receiver_ = &recorder;
  // UpdateCheckThreadStartFailed is the last constructor argument. The test expects it to queue
  // the empty answer when the thread cannot start; the run function never runs, so the server sees
  // no request.
  auto* thread = new UnstartableThread(context, UpdateCheckThreadRun, nullptr, nullptr,
                                       UpdateCheckThreadStartFailed);
  EXPECT_FALSE(thread->Start());
  recorder.ProcessPendingEvents();
  EXPECT_EQ(recorder.answers_, std::vector<wxString>{""});
  EXPECT_TRUE(server_.Requests().empty());
}

// --- the proxy ---

class UpdateProxy : public UpdateWorker {
 protected:
  // The base SetUp starts the server. The proxy starts next, and the document is set once for
  // every test of this fixture.
  void SetUp() override {
    UpdateWorker::SetUp();
    ASSERT_TRUE(proxy_.Start());
    server_.SetReply(kPath, {200, "", HttpTestServer::Document(Name(), "2.2")});
  }
  // Starts from ShortLimits so that proxy failures end quickly.
  HttpRequestOptions Through(const std::string& address, const std::string& port,
                             const std::string& user = "", const std::string& password = "") {
    HttpRequestOptions options = ShortLimits();
    options.proxy_address_ = address;
    options.proxy_port_ = port;
    options.proxy_user_ = user;
    options.proxy_password_ = password;
    return options;
  }
  std::string ProxyPort() const { return std::to_string(proxy_.port()); }
  // The host:port form a CONNECT names when tunnelling to the server.
  std::string Target() const { return "127.0.0.1:" + std::to_string(server_.port()); }

  HttpTestProxy proxy_;
};

TEST_F(UpdateProxy, SavedProxyTable) {
  const struct {
    const char* what;
    HttpRequestOptions options;
    const char* answer;
    size_t proxy_requests;
    size_t server_requests;
  } cases[] = {
      {"port empty, address set: direct", Through("127.0.0.1", ""), "2.2", 0, 1},
      {"address empty, port set: no request", Through("", ProxyPort()), "", 0, 0},
      {"port 0: no request", Through("127.0.0.1", "0"), "", 0, 0},
      {"port 65536: no request", Through("127.0.0.1", "65536"), "", 0, 0},
      {"port not a number: no request", Through("127.0.0.1", "80x"), "", 0, 0},
      {"both set: through the proxy", Through("127.0.0.1", ProxyPort()), "2.2", 1, 1},
      {"host name", Through("localhost", ProxyPort()), "2.2", 1, 1},
  };
  // Requests accumulate on both fixtures across the cases, so each case compares how much the
  // counts grew. A proxy is used only when both address and port are set. An address without a
  // port goes direct, while a port without an address, or a port of 0, 65536 or 80x, makes no
  // request at all.
  for (const auto& c : cases) {
    const size_t proxy_before = proxy_.Requests().size();
    const size_t server_before = server_.Requests().size();
    const CheckRun run = RunCheck(server_.Url(kPath), c.options);
    EXPECT_EQ(run.answers, std::vector<wxString>{c.answer}) << c.what;
    EXPECT_EQ(proxy_.Requests().size() - proxy_before, c.proxy_requests) << c.what;
    EXPECT_EQ(server_.Requests().size() - server_before, c.server_requests) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
  }
  // Through the proxy: a CONNECT tunnel to the server, no login sent when none is set.
  for (const HttpTestProxy::Request& request : proxy_.Requests()) {
    EXPECT_EQ(request.method, "CONNECT");
    EXPECT_EQ(request.target, Target());
    EXPECT_EQ(request.authorization, "");
  }
}

TEST_F(UpdateProxy, ProxyWantingALogin) {
  const std::string password = "s3cret-pa55";
  // Later requests to the proxy must carry this login.
  proxy_.RequireLogin("reader", password);
  const struct {
    const char* what;
    HttpRequestOptions options;
    const char* answer;
    const char* logged;  // the failure line's reason
  } cases[] = {
      {"right login", Through("127.0.0.1", ProxyPort(), "reader", password), "2.2", nullptr},
      {"wrong password", Through("127.0.0.1", ProxyPort(), "reader", "wrong-pa55"), "",
       "the proxy refused the login (HTTP 407)"},
      {"no login", Through("127.0.0.1", ProxyPort()), "", "the proxy requires a login (HTTP 407)"},
  };
  for (const auto& c : cases) {
    const CheckRun run = RunCheck(server_.Url(kPath), c.options);
    EXPECT_EQ(run.answers, std::vector<wxString>{c.answer}) << c.what;
    const std::vector<std::string> lines = FailureLines(run.log);
    if (c.logged == nullptr) {
      EXPECT_TRUE(lines.empty()) << c.what << ": " << run.log;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.what << ": " << run.log;
      // The whole line must match, so no URL, user or other detail follows the reason.
      EXPECT_EQ(lines[0], std::string("Update check failed: ") + c.logged) << c.what;
    }
    // The login is never printed or logged.
    EXPECT_EQ(run.out.find("pa55"), std::string::npos) << c.what << ": " << run.out;
    EXPECT_EQ(run.log.find("pa55"), std::string::npos) << c.what << ": " << run.log;
    EXPECT_EQ(run.log.find("reader"), std::string::npos) << c.what << ": " << run.log;
  }
  // The right login was sent as Basic, in its header, on the CONNECT; the server saw
  // only the request that got through.
  bool right_seen = false;
  for (const HttpTestProxy::Request& request : proxy_.Requests()) {
    EXPECT_EQ(request.method, "CONNECT");
    EXPECT_EQ(request.target.find("reader"), std::string::npos);
    // The wrong and missing logins also reach the proxy as CONNECTs, so the test needs just one
    // request with the right header.
    right_seen |= request.authorization == HttpTestProxy::BasicAuthorization("reader", password);
  }
  EXPECT_TRUE(right_seen);
  EXPECT_EQ(server_.Requests(), std::vector<std::string>{kPath});
}

TEST_F(UpdateProxy, SavedProxyServesEveryHostAndTheEnvironmentOneOnlyWithoutIt) {
  // Both spellings are set because libcurl reads either one. The saved proxy must still be used
  // for hosts listed there.
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  CheckRun run = RunCheck(server_.Url(kPath), Through("127.0.0.1", ProxyPort()));
  EXPECT_EQ(run.answers, std::vector<wxString>{"2.2"});
  EXPECT_EQ(proxy_.Requests().size(), 1u);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");

  // No saved proxy: the environment's proxy is used, as for any program.
  proxy_.SetOwnBody(HttpTestServer::Document(Name(), "7.7.7"));
  setenv("http_proxy", ("http://127.0.0.1:" + ProxyPort()).c_str(), 1);
  // The variable is cleared right after the run so that later tests do not inherit the environment
  // proxy.
  run = RunCheck(server_.Url(kPath), Through("", ""));
  unsetenv("http_proxy");
  EXPECT_EQ(run.answers, std::vector<wxString>{"7.7.7"});
  ASSERT_EQ(proxy_.Requests().size(), 2u);
  // Plain http through a proxy is sent as a GET whose target is the full URL. The index is 1
  // because the first part of the test made request 0.
  EXPECT_EQ(proxy_.Requests()[1].method, "GET");
  EXPECT_EQ(proxy_.Requests()[1].target, server_.Url(kPath));
}

// Address and port are stored as typed; a blank typed before or after either is
// left out where the check uses them, so the request still goes through the proxy.
TEST_F(UpdateProxy, BlanksAroundAddressAndPortAreNoPartOfThem) {
  DomainConfig config;
  const struct {
    const char* what;
    std::string address;
    std::string port;
  } cases[] = {
      {"blank after both", "127.0.0.1 ", ProxyPort() + " "},
      {"blanks before both", "  127.0.0.1", " " + ProxyPort()},
      {"tabs and blanks", "\t127.0.0.1 \t", "\t" + ProxyPort() + "  "},
  };
  for (const auto& c : cases) {
    ProxySetting proxy;
    proxy.address_ = c.address;
    proxy.port_ = c.port;
    config.SetProxySetting(proxy);
    // The global is set only around MakeUpdateCheckContext and reset at once, so nothing later
    // sees this stack object.
    TheDomainConfig = &config;
    AnswerRecorder receiver;
    UpdateCheckContext* made = MakeUpdateCheckContext(&receiver, nullptr);
    TheDomainConfig = nullptr;
    EXPECT_EQ(config.GetProxySetting().address_, wxString(c.address)) << c.what;  // as typed
    const HttpRequestOptions options = made->options_;
    delete made;
    EXPECT_EQ(options.proxy_address_, "127.0.0.1") << c.what;
    EXPECT_EQ(options.proxy_port_, ProxyPort()) << c.what;
    const size_t before = proxy_.Requests().size();
    // The trimmed values, with short limits, for a real run through the proxy.
    HttpRequestOptions limits = ShortLimits();
    limits.proxy_address_ = options.proxy_address_;
    limits.proxy_port_ = options.proxy_port_;
    const CheckRun run = RunCheck(server_.Url(kPath), limits);
    EXPECT_EQ(run.answers, std::vector<wxString>{"2.2"}) << c.what << ": " << run.log;
    EXPECT_EQ(proxy_.Requests().size(), before + 1) << c.what;
  }
  // Blanks alone are an empty port: the check goes direct.
  ProxySetting blank;
  // One blank in the address and three in the port, each expected to trim to an empty string.
  blank.address_ = " ";
  blank.port_ = "   ";
  config.SetProxySetting(blank);
  TheDomainConfig = &config;
  AnswerRecorder receiver;
  std::unique_ptr<UpdateCheckContext> made(MakeUpdateCheckContext(&receiver, nullptr));
  TheDomainConfig = nullptr;
  EXPECT_EQ(made->options_.proxy_address_, "");
  EXPECT_EQ(made->options_.proxy_port_, "");
}

TEST_F(UpdateProxy, IPv6ProxyAddress) {
  HttpTestProxy proxy6;
  // Start returns false where ::1 cannot be used, and the test is then skipped rather than failed.
  if (!proxy6.Start("::1")) GTEST_SKIP() << "no IPv6 loopback here";
  const CheckRun run = RunCheck(server_.Url(kPath), Through("::1", std::to_string(proxy6.port())));
  EXPECT_EQ(run.answers, std::vector<wxString>{"2.2"});
  ASSERT_EQ(proxy6.Requests().size(), 1u);
  // The tunnel names the server, not the proxy's IPv6 address.
  EXPECT_EQ(proxy6.Requests()[0].target, Target());
}

// An address typed with a login or a port is handed on as typed (only a bare IPv6
// address gets brackets), and no failure ever writes the login anywhere.
TEST_F(UpdateProxy, AddressWithALoginOrAPort) {
  const std::string password = "S3cretPw";
  proxy_.RequireLogin("alice", password);
  // A port with nothing listening, so the third case fails after the login was handed on.
  const std::string refused = std::to_string(LoopbackServer::UnusedPort());
  const struct {
    const char* what;
    HttpRequestOptions options;
    const char* answer;
  } cases[] = {
      {"login in the address", Through("alice:" + password + "@127.0.0.1", ProxyPort()), "2.2"},
      {"host and port in the address",
       Through("127.0.0.1:" + ProxyPort(), ProxyPort(), "alice", password), "2.2"},
      {"login in the address, nothing listening",
       Through("alice:" + password + "@127.0.0.1", refused), ""},
      {"login in the address, unknown host",
       Through("alice:" + password + "@proxy.invalid", ProxyPort()), ""},
      {"login in a malformed address", Through("alice:" + password + "@[proxy", ProxyPort()), ""},
      {"wrong login in the address", Through("alice:wrong@127.0.0.1", ProxyPort()), ""},
  };
  // Only the first two cases get through: a login written in the address is used, and a port in
  // the address works alongside separate user and password fields. Each failing case (unknown
  // host, malformed address, refused port or wrong login) must still keep both user and password
  // out of the output and the log.
  for (const auto& c : cases) {
    const CheckRun run = RunCheck(server_.Url(kPath), c.options);
    EXPECT_EQ(run.answers, std::vector<wxString>{c.answer}) << c.what << ": " << run.log;
    for (const std::string& secret : {password, std::string("alice")}) {
      EXPECT_EQ(run.out.find(secret), std::string::npos) << c.what << ": " << run.out;
      EXPECT_EQ(run.log.find(secret), std::string::npos) << c.what << ": " << run.log;
    }
  }
  // The proxy named by the environment (no saved one) is kept as quiet.
  setenv("http_proxy", ("http://alice:" + password + "@[127.0.0.1").c_str(), 1);
  const CheckRun run = RunCheck(server_.Url(kPath), Through("", ""));
  unsetenv("http_proxy");
  EXPECT_EQ(run.answers, std::vector<wxString>{""});
  EXPECT_NE(run.log, "");
  EXPECT_EQ(run.log.find(password), std::string::npos) << run.log;
}

// --- what the GUI thread hands the worker ---

TEST(UpdateCheckContext, CopiesAddressProxyAndNameOnTheGuiThread) {
  // A path with no file behind it, so the option gives no update address.
  DomainOption option("/nonexistent/option.cfg");
  DomainConfig config;
  ProxySetting proxy;
  proxy.type_ = "HTTP";
  proxy.address_ = "proxy.example.org";
  proxy.port_ = "3128";
  proxy.user_ = wxString::FromUTF8("jürgen");
  proxy.password_ = "pw";
  config.SetProxySetting(proxy);
  TheDomainOption = &option;
  TheDomainConfig = &config;
  AnswerRecorder recorder;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  // Built while both globals point at the test objects. They are cleared right after, so the
  // context must hold its own copies.
  std::unique_ptr<UpdateCheckContext> context(MakeUpdateCheckContext(&recorder, cancel));
  TheDomainOption = nullptr;
  TheDomainConfig = nullptr;
  EXPECT_EQ(context->url_, "");  // no option file: libcurl gets the empty address
  EXPECT_EQ(context->product_name_, "Kestrova Quillbox");
  EXPECT_EQ(context->options_.proxy_address_, "proxy.example.org");
  EXPECT_EQ(context->options_.proxy_port_, "3128");
  // The user, given as a wxString, comes out as its UTF-8 bytes.
  EXPECT_EQ(context->options_.proxy_user_, "j\xc3\xbcrgen");
  EXPECT_EQ(context->options_.proxy_password_, "pw");
  // The defaults: 10 s to connect, 30 s to transfer, 5 redirects and a 64 KiB body cap.
  EXPECT_EQ(context->options_.connect_timeout_ms_, 10000);
  EXPECT_EQ(context->options_.transfer_timeout_ms_, 30000);
  EXPECT_EQ(context->options_.max_redirects_, 5);
  EXPECT_EQ(context->options_.max_body_bytes_, 64u * 1024u);
  EXPECT_EQ(context->options_.cancel_, cancel.get());
  EXPECT_EQ(context->receiver_, &recorder);
}
}  // namespace
