/*
 * Spawns the command with standard output on a pipe and standard error on /dev/null. It reads the
 * pipe to end of file, then reaps the child and returns the collected output.
 */
#include "run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

std::string RunTool(const std::vector<std::string>& argv) {
  if (argv.empty()) return {};
  int out[2];
  // Close-on-exec, so a child another thread starts meanwhile cannot hold the pipe open.
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end, or read would never see end of file after the child
  // exits.
  close(out[1]);
  std::string text;
  char buffer[65536];
  while (started) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  if (started) {
    // Retries interrupted waits so an interrupted wait does not leave the child unreaped.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return text;
}
