/*
 * Forks a child that takes an exclusive flock and reports the outcome over one pipe, then blocks
 * reading a second pipe. Closing that pipe's write end lets the child exit, which drops the lock.
 */
#include "lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

LockHolder::LockHolder(const std::string& path) {
  int ready[2];
  int release[2];
  if (pipe(ready) != 0) return;
  if (pipe(release) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(release[1]);
    const int fd = open(path.c_str(), O_RDONLY);
    (void)!write(ready[1], fd >= 0 && flock(fd, LOCK_EX) == 0 ? "y" : "n", 1);
    char wait;
    (void)!read(release[0], &wait, 1);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char answer = 0;
  // A failed fork, a closed pipe, or a child answering 'n' leaves holds_ false.
  holds_ = pid_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);
}

LockHolder::~LockHolder() { Release(); }

bool LockHolder::Release() {
  if (release_ >= 0) close(release_);
  release_ = -1;
  if (pid_ <= 0) return false;
  const bool waited = waitpid(pid_, nullptr, 0) == pid_;
  pid_ = -1;
  return waited;
}
