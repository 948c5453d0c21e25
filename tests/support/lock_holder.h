// Another process holding an exclusive flock on a file or folder, as a conversion or a
// write still running in another program does, until it is released.
#pragma once

#include <sys/types.h>

#include <string>

class LockHolder {
 public:
  // Starts the process and waits until it holds the lock (or has failed to take it).
  explicit LockHolder(const std::string& path);
  // Releases the lock, if Release() has not.
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether the process took the lock.
  bool Holds() const { return holds_; }
  // Ends the process and with it the lock; false when it could not be waited for.
  bool Release();

 private:
  pid_t pid_ = -1;
  int release_ = -1;  // closing it ends the process
  bool holds_ = false;
};
