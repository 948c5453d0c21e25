// What confines a renderer process, set up in the child between fork and exec. A book is
// self-contained, so the renderer needs no network: it gets a user and network namespace
// of its own without interfaces where the kernel allows one, and always a filter that
// refuses every new socket, local ones too (a local service would resolve a book's host
// names for it). It also gets an address-space ceiling, no core files, and it dies with
// the thread that started it.
#pragma once

#include <sys/types.h>

#include <cstdint>

class RendererSandbox {
 public:
  RendererSandbox(std::uint64_t address_space_bytes, bool network_namespace);

  // Runs in the forked child, so only async-signal-safe calls. caller is the process
  // that forked. False when the child must not go on: its caller is gone, or the
  // socket filter could not be set.
  bool Enter(pid_t caller) const noexcept;

 private:
  bool EnterNetworkNamespace() const noexcept;
  static bool RefuseNewSockets() noexcept;
  static bool WriteProcFile(const char* path, const char* text) noexcept;

  std::uint64_t address_space_bytes_;
  bool network_namespace_;
  // "inside outside 1": the caller's own ids, the only ones the namespace maps.
  char uid_map_[48];
  char gid_map_[48];
};
