/*
 * Turns a count of finished pages into rising percentages per phase, closing earlier phases as the
 * count passes their start.
 */
#include <engine/host/phase_progress.h>

size_t PhaseProgress::PhaseBegin(int phase) const {
  // Rounds phase*pages/4 up: with 10 pages the phases start at 0, 3, 5, 8.
  return (static_cast<size_t>(phase) * pages_ + kPhases - 1) / kPhases;
}

void PhaseProgress::Report(int value) {
  // Repeated and falling values are dropped, so reports within a phase only rise.
  if (value <= last_value_) return;
  last_value_ = value;
  sink_(value);
}

void PhaseProgress::ClosePhase() {
  Report(100);
  ++phase_;
  done_in_phase_ = 0;
  last_value_ = -1;
}

void PhaseProgress::PageDone() {
  const size_t index = done_++;
  while (phase_ < kPhases - 1 && PhaseBegin(phase_ + 1) <= index) ClosePhase();
  ++done_in_phase_;
  size_t span = PhaseBegin(phase_ + 1) - PhaseBegin(phase_);
  if (phase_ == kPhases - 1) ++span;  // the merge is the last phase's final step
  Report(static_cast<int>(done_in_phase_ * 100 / span));
}

void PhaseProgress::Finish() {
  while (phase_ < kPhases) ClosePhase();
}
