// One run of the renderer executable: started without a shell, the job sent over a
// socket, report lines read back, the process always reaped.
#pragma once

#include <sys/types.h>

#include <string>

class RendererProcess {
 public:
  explicit RendererProcess(std::string executable);
  // Kills and reaps a renderer that is still running.
  virtual ~RendererProcess();
  RendererProcess(const RendererProcess&) = delete;
  RendererProcess& operator=(const RendererProcess&) = delete;

  // Starts the renderer with the channel on its descriptor 3 and /dev/null as its
  // standard streams.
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

  std::string executable_;
  pid_t pid_ = -1;
  int channel_ = -1;
  std::string pending_;
};
