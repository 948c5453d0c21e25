// Turns finished pages into the four progress phases the engine expects: the k-th phase
// covers the k-th quarter of the page list (rounded up), rises monotonically and ends
// with exactly one report of 100. The last phase also covers the merge, so its 100
// comes only with the finished PDF.
#pragma once

#include <cstddef>

#include "report_channel.h"

class PhaseProgress {
 public:
  static constexpr int kPhases = 4;

  PhaseProgress(size_t pages, ReportChannel& channel) : pages_(pages), channel_(channel) {}

  // The page at this index of the page list is rendered (pages finish in order).
  bool PageDone(size_t index);
  // Everything is written: closes the remaining phases.
  bool Finish();
  // Takes up where an earlier run of the renderer left off: the first pages are done and
  // were reported then, so they are counted without reporting them again.
  void Skip(size_t pages);

 private:
  size_t PhaseBegin(int phase) const;
  bool Report(int value);
  bool ClosePhase();

  size_t pages_;
  ReportChannel& channel_;
  int phase_ = 0;
  size_t done_in_phase_ = 0;
  int last_value_ = -1;
  bool muted_ = false;
};
