#include <engine/host/renderer_process.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <engine/protocol/render_protocol.h>

namespace {
// A report line is a number or a short word; anything longer is not one.
constexpr size_t kMaxLine = 64;

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}
}  // namespace

RendererProcess::RendererProcess(std::string executable, RendererSandbox sandbox,
                                 std::vector<std::string> environment, std::string work_folder,
                                 int queue)
    : executable_(std::move(executable)),
      sandbox_(sandbox),
      environment_(std::move(environment)),
      work_folder_(std::move(work_folder)),
      queue_(queue) {}

RendererProcess::~RendererProcess() {
  if (pid_ > 0) {
    Kill();
    Wait();
  }
  if (channel_ >= 0) close(channel_);
}

void RendererProcess::RunChild(int channel, pid_t caller, char* const* argv,
                               char* const* envp) const noexcept {
  // Every signal is blocked since the fork: the caller's handlers (the host program's)
  // must never run in this copy of it. Signal dispositions and mask of the calling thread
  // are not the renderer's business.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
  if (!sandbox_.Enter(caller)) _exit(127);
  // The channel and the queue first: they may sit on 0..2 when the caller closed its
  // standard streams.
  if (!PlaceDescriptors(channel)) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) _exit(127);
  for (int fd = 0; fd < 3; ++fd) {
    if (null != fd && dup2(null, fd) < 0) _exit(127);
  }
  if (null > 2) close(null);
  if (!work_folder_.empty() && chdir(work_folder_.c_str()) != 0) _exit(127);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(executable_.c_str(), argv, envp);
  _exit(127);
}

bool RendererProcess::PlaceDescriptors(int channel) const noexcept {
  // Copied above every target first, so that placing one never overwrites another; the
  // copies close on exec, the placed descriptors stay open.
  constexpr int kAboveTargets = 16;
  const int channel_copy = fcntl(channel, F_DUPFD_CLOEXEC, kAboveTargets);
  const int queue_copy = queue_ < 0 ? -1 : fcntl(queue_, F_DUPFD_CLOEXEC, kAboveTargets);
  if (channel_copy < 0 || (queue_ >= 0 && queue_copy < 0)) return false;
  if (dup2(channel_copy, render_protocol::kChannelFd) < 0) return false;
  return queue_copy < 0 || dup2(queue_copy, render_protocol::kQueueFd) >= 0;
}

bool RendererProcess::Start() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  // Everything the child needs is made before the fork: after it, only system calls.
  const std::vector<std::string> arguments = {executable_};
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment_);
  const pid_t caller = getpid();
  // Blocked across the fork, so that no signal reaches the child before its handlers are
  // reset; the calling thread gets its own mask back at once.
  sigset_t all;
  sigset_t callers;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &callers);
  const pid_t pid = fork();
  if (pid == 0) RunChild(ends[1], caller, argv.data(), envp.data());
  pthread_sigmask(SIG_SETMASK, &callers, nullptr);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return false;
  }
  channel_ = ends[0];
  pid_ = pid;
  return true;
}

bool RendererProcess::WaitFor(short events, int timeout_seconds) {
  pollfd entry{channel_, events, 0};
  for (;;) {
    const int ready = poll(&entry, 1, timeout_seconds * 1000);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool RendererProcess::SendJob(const std::string& fields, int timeout_seconds) {
  size_t sent = 0;
  while (sent < fields.size()) {
    if (!WaitFor(POLLOUT, timeout_seconds)) return false;
    // MSG_NOSIGNAL: a renderer that died must not take the caller down with SIGPIPE.
    const ssize_t n =
        send(channel_, fields.data() + sent, fields.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return shutdown(channel_, SHUT_WR) == 0;
}

RendererProcess::Reception RendererProcess::Receive() {
  char buffer[512];
  const ssize_t n = recv(channel_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n == 0) return Reception::kEnded;
  if (n < 0) {
    const bool later = errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    return later ? Reception::kMore : Reception::kBroken;
  }
  pending_.append(buffer, static_cast<size_t>(n));
  // A report is short: text that runs on without a line end is none.
  const size_t end = pending_.rfind('\n');
  const size_t open = end == std::string::npos ? pending_.size() : pending_.size() - end - 1;
  return open <= kMaxLine ? Reception::kMore : Reception::kBroken;
}

bool RendererProcess::NextLine(std::string* line) {
  const size_t end = pending_.find('\n');
  if (end == std::string::npos) return false;
  *line = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  return true;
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
  pid_ = -1;
  // ECHILD: the caller lets children reap themselves; the reports alone decide then.
  if (result < 0) return errno == ECHILD;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
