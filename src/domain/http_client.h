// One GET of a small document over HTTP or HTTPS with libcurl's easy interface, for
// the update check. Runs on a worker thread; everything it needs is in its arguments.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

// How one request is made. Texts are UTF-8. A proxy is used when its port is set;
// otherwise libcurl's usual proxy environment variables apply.
struct HttpRequestOptions {
  std::string proxy_address_;   // host, IPv4 or IPv6 address, host:port, user:password@host
  std::string proxy_port_;      // decimal, 1 to 65535
  std::string proxy_user_;      // sent only when not empty, never logged
  std::string proxy_password_;  // never logged
  long connect_timeout_ms_ = 10000;
  long transfer_timeout_ms_ = 30000;
  int max_redirects_ = 5;
  // A larger reply is no answer at all, not a cut one.
  size_t max_body_bytes_ = 64 * 1024;
  // Set from any thread to stop the transfer within about a second; may be null.
  const std::atomic<bool>* cancel_ = nullptr;
};

// Once at start-up, on the GUI thread, before any request; false when libcurl could
// not be initialised (every later request then fails).
bool HttpGlobalInit();

// The body of a 200 reply reached through at most max_redirects_ redirects (http and
// https only, never from https down to http), or the empty text for anything else.
// Every failure, an empty 200 reply included, is written to the daily log as one line
// with the reason; a libcurl failure is also written as "error num: <code>" to standard
// output. A cancelled request is silent.
std::string HttpGetText(const std::string& url, const HttpRequestOptions& options);

// True for an absolute http or https address (the scheme in any letter case) that
// names a host.
bool IsWebAddress(const std::string& url);

// A redirect may lead only to http or https, and from https only to https.
bool IsRedirectAllowed(const std::string& from_url, const std::string& to_url);
