// Turns the pages finished so far into the four progress phases the caller expects: the
// k-th phase covers the k-th quarter of the page list (rounded up), rises and ends with
// exactly one report of 100. The last phase also covers the merge, so its 100 comes only
// with the finished PDF. Only the number of finished pages counts, so pages finishing in
// any order, in several renderers, give the same reports.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

class PhaseProgress {
 public:
  static constexpr int kPhases = 4;
  // Receives each report p (0..100) of the running phase.
  using Sink = std::function<void(int)>;

  PhaseProgress(size_t pages, Sink sink) : pages_(pages), sink_(std::move(sink)) {}

  // One more page of the page list is finished.
  void PageDone();
  // Everything is written: closes the remaining phases.
  void Finish();

 private:
  size_t PhaseBegin(int phase) const;
  // Reports value when it rises within the running phase.
  void Report(int value);
  void ClosePhase();

  size_t pages_;
  Sink sink_;
  size_t done_ = 0;
  int phase_ = 0;
  size_t done_in_phase_ = 0;
  int last_value_ = -1;
};
