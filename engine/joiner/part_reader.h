// Reads page PDFs, each whole, with its text layer mended (ToUnicodeRepair) and the data
// of its resources digested for sharing (SharedResources::Label), on threads of their
// own as soon as each may be read, and hands them out in order: the joining of one page
// overlaps the reading of the next ones.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QPDF;

class PartReader {
 public:
  // Whether the input at position may be read yet; asked again while it may not. It
  // should return within a moment, so that a stopping reader is not held up.
  using Ready = std::function<bool(size_t position)>;

  // threads 0 or 1: Next reads each input itself.
  PartReader(std::vector<std::string> inputs, Ready ready, unsigned threads);
  // Stops the reading and waits for the threads.
  virtual ~PartReader();
  PartReader(const PartReader&) = delete;
  PartReader& operator=(const PartReader&) = delete;

  // The next input in order, read; null when it cannot be read.
  std::unique_ptr<QPDF> Next();

 private:
  enum class State { kPending, kRead, kFailed };
  // Reads inputs taken in order until none is left or the reading stops.
  void Work();
  // Waits until the input may be read; false when the reading stopped meanwhile.
  bool AwaitReady(size_t position);
  static std::unique_ptr<QPDF> Read(const std::string& input);

  std::vector<std::string> inputs_;
  Ready ready_;
  std::vector<std::unique_ptr<QPDF>> sources_;
  std::vector<State> states_;
  size_t next_to_read_ = 0;
  size_t next_to_hand_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};
