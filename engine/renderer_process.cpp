/*
 * Runs one renderer process and talks to it over a socket pair. Start spawns the executable with
 * one end of the pair on the renderer's channel descriptor, SendJob writes the job and half-closes
 * the socket, ReadLine splits what comes back into report lines, and Wait reaps the process. Kill
 * and the destructor end a renderer that is still running, so it is reaped whatever path the
 * caller takes. A poll with a timeout comes before every send and receive, so a silent renderer
 * cannot block the caller indefinitely.
 */
#include "renderer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "render_protocol.h"

extern char** environ;

namespace {
// A report line is a number or a short word; anything longer is not one.
constexpr size_t kMaxLine = 64;

class SpawnSetup {
 public:
  explicit SpawnSetup(int childChannel) {
    posix_spawn_file_actions_init(&actions_);
    // The channel first: it may sit on 0..2 when the caller closed its standard streams.
    posix_spawn_file_actions_adddup2(&actions_, childChannel, render_protocol::kChannelFd);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
    // Signal mask and dispositions of the calling thread are not the renderer's business.
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    // Without these flags, posix_spawn ignores the mask and default set above.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};
}  // namespace

RendererProcess::RendererProcess(std::string executable) : executable_(std::move(executable)) {}

RendererProcess::~RendererProcess() {
  if (pid_ > 0) {
    Kill();
    Wait();
  }
  if (channel_ >= 0) close(channel_);
}

bool RendererProcess::Start() {
  int ends[2];
  // SOCK_CLOEXEC closes both ends in the child at exec; only the dup2 copy on kChannelFd survives,
  // since dup2 clears close-on-exec.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  channel_ = ends[0];
  SpawnSetup setup(ends[1]);
  char* const argv[] = {const_cast<char*>(executable_.c_str()), nullptr};
  pid_t pid = -1;
  const int error =
      posix_spawn(&pid, executable_.c_str(), setup.actions(), setup.attributes(), argv, environ);
  // The caller's copy of the child's end is closed so that the renderer's exit gives end of file
  // on channel_. If the spawn fails, channel_ stays open until the destructor closes it.
  close(ends[1]);
  if (error != 0) return false;
  pid_ = pid;
  return true;
}

bool RendererProcess::WaitFor(short events, int timeoutSeconds) {
  pollfd entry{channel_, events, 0};
  for (;;) {
    // After EINTR the poll restarts with the full timeout. POLLHUP or POLLERR also count as ready,
    // and the send or recv that follows reports them.
    const int ready = poll(&entry, 1, timeoutSeconds * 1000);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool RendererProcess::SendJob(const std::string& fields, int timeoutSeconds) {
  size_t sent = 0;
  while (sent < fields.size()) {
    if (!WaitFor(POLLOUT, timeoutSeconds)) return false;
    // MSG_NOSIGNAL: a renderer that died must not take the caller down with SIGPIPE.
    const ssize_t n = send(channel_, fields.data() + sent, fields.size() - sent,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      // EAGAIN can occur because of MSG_DONTWAIT; the loop goes back to poll for room.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  // The half-close is the end of file that the renderer's job read waits for.
  return shutdown(channel_, SHUT_WR) == 0;
}

bool RendererProcess::ReadLine(std::string* line, int timeoutSeconds) {
  for (;;) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      *line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    // More than kMaxLine (64) buffered bytes with no newline among them are not a report line, so
    // reading stops.
    if (pending_.size() > kMaxLine) return false;
    if (!WaitFor(POLLIN, timeoutSeconds)) {
      // After the kill, the caller still has to Wait to reap the process.
      Kill();
      return false;
    }
    char buffer[512];
    const ssize_t n = recv(channel_, buffer, sizeof buffer, 0);
    // Zero bytes means the renderer closed its end: the reports are over.
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void RendererProcess::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

bool RendererProcess::Wait() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, 0);
  } while (result < 0 && errno == EINTR);
  // Cleared even on error, so the destructor never signals a pid that may since have been reused.
  pid_ = -1;
  // ECHILD: the caller lets children reap themselves; the reports alone decide then.
  if (result < 0) return errno == ECHILD;
  // A renderer ended by a signal, Kill included, counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
