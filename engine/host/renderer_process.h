// One run of the renderer executable: started without a shell inside its sandbox, the job
// sent over a socket, report lines read back, the process always reaped.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <engine/host/renderer_sandbox.h>

class RendererProcess {
 public:
  // environment: the renderer's whole environment ("NAME=value"); work_folder: its
  // current folder; queue: a page queue file the renderer gets on its descriptor 5
  // (-1: none).
  RendererProcess(std::string executable, RendererSandbox sandbox,
                  std::vector<std::string> environment, std::string work_folder, int queue = -1);
  // Kills and reaps a renderer that is still running.
  virtual ~RendererProcess();
  RendererProcess(const RendererProcess&) = delete;
  RendererProcess& operator=(const RendererProcess&) = delete;

  // Starts the renderer with the channel on its descriptor 3 and /dev/null as its
  // standard streams. False when it could not be started.
  bool Start();
  // Sends the whole job, then closes the sending side. False when the renderer does not
  // take it within timeout_seconds or went away.
  bool SendJob(const std::string& fields, int timeout_seconds);
  // The engine's end of the channel, to wait on for several renderers at once.
  int channel() const { return channel_; }
  enum class Reception {
    kMore,    // taken; the channel stays open
    kEnded,   // the renderer closed its end: it is ending
    kBroken,  // a read error, or text too long to be a report
  };
  // Takes what the renderer has sent, once the channel is readable.
  Reception Receive();
  // The next complete report line received, if there is one.
  bool NextLine(std::string* line);
  // Ends a renderer that misbehaves.
  void Kill();
  // Waits for the renderer to end; true when it exited with status 0.
  bool Wait();

 private:
  bool WaitFor(short events, int timeout_seconds);
  // In the forked child: never returns.
  [[noreturn]] void RunChild(int channel, pid_t caller, char* const* argv,
                             char* const* envp) const noexcept;
  // In the forked child: puts the channel and the queue on their descriptors.
  bool PlaceDescriptors(int channel) const noexcept;

  std::string executable_;
  RendererSandbox sandbox_;
  std::vector<std::string> environment_;
  std::string work_folder_;
  int queue_;
  pid_t pid_ = -1;
  int channel_ = -1;
  std::string pending_;
};
