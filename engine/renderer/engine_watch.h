// Ends the renderer as soon as the engine's end of the channel closes: a renderer never
// outlives its caller, even one that was killed without a word.
#pragma once

class EngineWatch {
 public:
  // Watches fd on a thread of its own for the rest of the process.
  static void Start(int fd);

 private:
  static void Watch(int fd);
};
