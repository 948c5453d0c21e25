// A renderer that is slow to start: it waits QBX_TEST_START_DELAY_MS milliseconds, then
// becomes the real renderer (same arguments, descriptors and environment). Built beside a
// test executable of its own under the renderer's name, where the engine looks for it.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int, char** argv) {
  if (const char* delay = std::getenv("QBX_TEST_START_DELAY_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(delay)));
  execv(QBX_REAL_RENDERER, argv);
  return 127;
}
