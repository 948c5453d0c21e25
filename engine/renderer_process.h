// One run of the renderer executable: started without a shell inside its sandbox, the job
// sent over a socket, report lines read back, the process always reaped.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "renderer_sandbox.h"

class RendererProcess {
 public:
  // environment: the renderer's whole environment ("NAME=value"); workFolder: its
  // current folder.
  RendererProcess(std::string executable, RendererSandbox sandbox,
                  std::vector<std::string> environment, std::string workFolder);
  // Kills and reaps a renderer that is still running.
  virtual ~RendererProcess();
  RendererProcess(const RendererProcess&) = delete;
  RendererProcess& operator=(const RendererProcess&) = delete;

  // Starts the renderer with the channel on its descriptor 3 and /dev/null as its
  // standard streams. False when it could not be started.
  bool Start();
  // Sends the whole job, then closes the sending side. False when the renderer does not
  // take it within timeoutSeconds or went away.
  bool SendJob(const std::string& fields, int timeoutSeconds);
  // The next report line. False at the end of the reports, on a read error, or when no
  // line came within timeoutSeconds (the renderer is then killed).
  bool ReadLine(std::string* line, int timeoutSeconds);
  // Ends a renderer that misbehaves.
  void Kill();
  // Waits for the renderer to end; true when it exited with status 0.
  bool Wait();

 private:
  bool WaitFor(short events, int timeoutSeconds);
  // In the forked child: never returns.
  [[noreturn]] void RunChild(int channel, pid_t caller, char* const* argv,
                             char* const* envp) const noexcept;

  std::string executable_;
  RendererSandbox sandbox_;
  std::vector<std::string> environment_;
  std::string work_folder_;
  pid_t pid_ = -1;
  int channel_ = -1;
  std::string pending_;
};
