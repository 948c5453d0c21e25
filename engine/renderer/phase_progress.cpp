/*
 * Tracks which of four phases the finished pages fall in and sends each phase's percentage over
 * the channel. A value that does not rise sends the alive marker instead. Skip replays earlier
 * pages with sending muted, so later reports continue from there.
 */
#include "phase_progress.h"

#include <string>

#include "render_protocol.h"

size_t PhaseProgress::PhaseBegin(int phase) const {
  // Ceiling of phase × pages / 4: ten pages give phase starts 0, 3, 5, 8.
  return (static_cast<size_t>(phase) * pages_ + kPhases - 1) / kPhases;
}

bool PhaseProgress::Report(int value) {
  const bool rises = value > last_value_;
  if (rises) last_value_ = value;
  if (muted_) return true;
  return channel_.Send(rises ? std::to_string(value) : std::string(render_protocol::kAlive));
}

bool PhaseProgress::ClosePhase() {
  const bool ok = last_value_ == 100 || Report(100);
  ++phase_;
  done_in_phase_ = 0;
  last_value_ = -1;
  return ok;
}

bool PhaseProgress::PageDone(size_t index) {
  while (phase_ < kPhases - 1 && PhaseBegin(phase_ + 1) <= index) {
    if (!ClosePhase()) return false;
  }
  ++done_in_phase_;
  size_t span = PhaseBegin(phase_ + 1) - PhaseBegin(phase_);
  // With ten pages, the last phase covers pages 8 and 9, so span is 3 and reports reach 66 at
  // most.
  if (phase_ == kPhases - 1) ++span;  // the merge is the last phase's final step
  return Report(static_cast<int>(done_in_phase_ * 100 / span));
}

bool PhaseProgress::Finish() {
  while (phase_ < kPhases) {
    if (!ClosePhase()) return false;
  }
  return true;
}

void PhaseProgress::Skip(size_t pages) {
  muted_ = true;
  for (size_t i = 0; i < pages && i < pages_; ++i) PageDone(i);
  muted_ = false;
}
