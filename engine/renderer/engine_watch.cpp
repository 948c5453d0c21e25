#include <engine/renderer/engine_watch.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

void EngineWatch::Start(int fd) { std::thread(&EngineWatch::Watch, fd).detach(); }

void EngineWatch::Watch(int fd) {
  // No events asked for: only a hang-up (both directions closed, which the engine's
  // finished job alone does not do) or an error wakes the poll.
  pollfd entry{fd, 0, 0};
  for (;;) {
    const int ready = poll(&entry, 1, -1);
    if (ready > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) _exit(1);
    if (ready < 0 && errno != EINTR) _exit(1);
  }
}
