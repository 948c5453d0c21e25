#include <domain/http_client.h>

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>
#include <cstdio>

#include <wx/string.h>

#include <common/file_util.h>

namespace {
constexpr long kHttpOk = 200;

// One request's state: the target of libcurl's write and progress callbacks.
struct HttpTransfer {
  explicit HttpTransfer(const HttpRequestOptions& options) : options_(options) {}

  // Before each request of a redirect chain.
  void Reset() {
    body_.clear();
    skipped_ = 0;
    stopped_ = false;
    too_large_ = false;
  }

  const HttpRequestOptions& options_;
  CURL* handle_ = nullptr;
  std::string body_;
  size_t skipped_ = 0;      // bytes of a redirect's body passed over
  bool stopped_ = false;    // the write callback ended the transfer on purpose
  bool too_large_ = false;  // the 200 reply went over the size limit
};

bool IsCancelled(const HttpRequestOptions& options) {
  return options.cancel_ != nullptr && options.cancel_->load();
}

void LogFailure(const wxString& reason) {
  FileUtil::WriteLog("Update check failed: " + reason + "\n");
}

bool SendsProxyLogin(const HttpRequestOptions& options) {
  return !options.proxy_user_.empty() || options.proxy_address_.find('@') != std::string::npos;
}

// A proxy that answers the tunnel request with an error ends the transfer with a
// receive error: its own answer says what went wrong.
wxString ProxyRefusal(CURL* handle, const HttpRequestOptions& options) {
  long connect_code = 0;
  if (curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &connect_code) != CURLE_OK ||
      connect_code < 300) {
    return wxString();
  }
  if (connect_code == 407) {
    return SendsProxyLogin(options) ? "the proxy refused the login (HTTP 407)"
                                    : "the proxy requires a login (HTTP 407)";
  }
  return wxString::Format("the proxy refused the connection (HTTP %ld)", connect_code);
}

// libcurl's failure code also goes to standard output ("error num: N"). Only the code's
// fixed description is logged: libcurl's detailed message can quote a proxy address
// with its login in it.
void ReportCurlFailure(CURL* handle, CURLcode code, const HttpRequestOptions& options) {
  std::printf("error num: %d\n", static_cast<int>(code));
  std::fflush(stdout);
  const wxString refusal = ProxyRefusal(handle, options);
  LogFailure(!refusal.empty() ? refusal
                              : wxString::Format("error num: %d, %s", static_cast<int>(code),
                                                 wxString::FromUTF8(curl_easy_strerror(code))));
}

// Only a 200 reply is read, and only up to the limit. A redirect's body is passed
// over (libcurl finds the next address only once the reply has ended); any other
// reply ends the transfer at once: an error page or a captive portal's page is not
// the update document.
size_t CollectResponseText(char* data, size_t size, size_t count, void* target) {
  HttpTransfer* transfer = static_cast<HttpTransfer*>(target);
  const size_t bytes = size * count;
  const size_t limit = transfer->options_.max_body_bytes_;
  long status = 0;
  curl_easy_getinfo(transfer->handle_, CURLINFO_RESPONSE_CODE, &status);
  if (status / 100 == 3) {
    transfer->skipped_ += bytes;
    if (transfer->skipped_ <= limit) return bytes;
  } else if (status == kHttpOk && transfer->body_.size() + bytes <= limit) {
    transfer->body_.append(data, bytes);
    return bytes;
  }
  transfer->too_large_ = status == kHttpOk;
  transfer->stopped_ = true;
  return 0;
}

// Called about once a second even while nothing arrives, so Cancel is seen in time.
int OnTransferProgress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return IsCancelled(static_cast<HttpTransfer*>(target)->options_) ? 1 : 0;
}

bool ParsePort(const std::string& text, long* port) {
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *port = value;
  return value >= 1 && value <= 65535;
}

// libcurl reads the proxy text as a URL: a bare IPv6 address needs its brackets. Any
// other text (a host with a port or a login) is handed on as typed.
std::string ProxyHost(const std::string& address) {
  in6_addr ipv6;
  if (inet_pton(AF_INET6, address.c_str(), &ipv6) != 1) return address;
  return "[" + address + "]";
}

bool ApplyProxyOptions(CURL* handle, const HttpRequestOptions& options) {
  long port = 0;
  if (options.proxy_address_.empty() || !ParsePort(options.proxy_port_, &port)) return false;
  const std::string host = ProxyHost(options.proxy_address_);
  bool ok =
      curl_easy_setopt(handle, CURLOPT_PROXY, host.c_str()) == CURLE_OK &&
      curl_easy_setopt(handle, CURLOPT_PROXYPORT, port) == CURLE_OK &&
      curl_easy_setopt(handle, CURLOPT_HTTPPROXYTUNNEL, 1L) == CURLE_OK &&
      curl_easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP)) == CURLE_OK &&
      // The saved proxy is meant for every host, whatever no_proxy says.
      curl_easy_setopt(handle, CURLOPT_NOPROXY, "") == CURLE_OK;
  if (ok && !options.proxy_user_.empty()) {
    ok = curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, options.proxy_user_.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, options.proxy_password_.c_str()) ==
             CURLE_OK;
  }
  return ok;
}

// Redirects are followed here, one at a time, so each hop can be checked.
bool SetupHttpRequest(CURL** handle, const std::string& url, HttpTransfer* transfer,
                      const HttpRequestOptions& options) {
  *handle = curl_easy_init();
  if (*handle == nullptr) {
    LogFailure("libcurl could not make a request");
    return false;
  }
  CURL* h = *handle;
  transfer->handle_ = h;
  const bool ok =
      curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectResponseText) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_WRITEDATA, transfer) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      // No signals from a worker thread; the time limits still hold.
      curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms_) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.transfer_timeout_ms_) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnTransferProgress) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_XFERINFODATA, transfer) == CURLE_OK;
  if (!ok) {
    LogFailure("libcurl refused the request's options");
    return false;
  }
  if (options.proxy_port_.empty()) return true;
  if (ApplyProxyOptions(h, options)) return true;
  LogFailure("the proxy address or port is not usable");
  return false;
}

std::string LowerScheme(const std::string& url) {
  const size_t end = url.find("://");
  if (end == std::string::npos) return std::string();
  std::string scheme = url.substr(0, end);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

// Runs the request and every redirect after it; the body of the final 200 reply.
std::string PerformRequest(CURL* handle, const std::string& url, HttpTransfer* transfer) {
  const HttpRequestOptions& options = transfer->options_;
  std::string current = url;
  for (int redirects = 0;; ++redirects) {
    transfer->Reset();
    CURLcode code = curl_easy_perform(handle);
    if (IsCancelled(options)) return std::string();
    if (code == CURLE_WRITE_ERROR && transfer->stopped_) code = CURLE_OK;
    if (code != CURLE_OK) {
      ReportCurlFailure(handle, code, options);
      return std::string();
    }
    if (transfer->too_large_) {
      LogFailure(wxString::Format("the reply is larger than %zu bytes", options.max_body_bytes_));
      return std::string();
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status == kHttpOk) {
      if (transfer->body_.empty()) LogFailure("the reply is empty");
      return transfer->body_;
    }
    char* location = nullptr;
    curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location);
    if (status / 100 != 3 || location == nullptr) {
      LogFailure(wxString::Format("HTTP status %ld", status));
      return std::string();
    }
    if (redirects == options.max_redirects_) {
      ReportCurlFailure(handle, CURLE_TOO_MANY_REDIRECTS, options);
      return std::string();
    }
    if (!IsRedirectAllowed(current, location)) {
      LogFailure("a redirect to another protocol or from https to http was refused");
      return std::string();
    }
    current = location;
    if (curl_easy_setopt(handle, CURLOPT_URL, current.c_str()) != CURLE_OK) {
      LogFailure("libcurl refused the redirect's address");
      return std::string();
    }
  }
}
}  // namespace

bool HttpGlobalInit() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialised;
}

std::string HttpGetText(const std::string& url, const HttpRequestOptions& options) {
  HttpTransfer transfer(options);
  CURL* handle = nullptr;
  std::string body;
  if (SetupHttpRequest(&handle, url, &transfer, options))
    body = PerformRequest(handle, url, &transfer);
  if (handle != nullptr) curl_easy_cleanup(handle);
  return body;
}

bool IsWebAddress(const std::string& url) {
  const std::string scheme = LowerScheme(url);
  if (scheme != "http" && scheme != "https") return false;
  // "http://" alone, or with a path but no host, names no page.
  const size_t host = url.find("://") + 3;
  return host < url.size() && url.find_first_of("/?#", host) != host;
}

bool IsRedirectAllowed(const std::string& from_url, const std::string& to_url) {
  if (!IsWebAddress(to_url)) return false;
  return LowerScheme(to_url) == "https" || LowerScheme(from_url) != "https";
}
