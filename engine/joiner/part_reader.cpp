#include <engine/joiner/part_reader.h>

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/QPDF.hh>

#include <exception>
#include <system_error>
#include <utility>

#include <engine/joiner/shared_resources.h>
#include <engine/joiner/to_unicode_repair.h>

PartReader::PartReader(std::vector<std::string> inputs, Ready ready, unsigned threads)
    : inputs_(std::move(inputs)),
      ready_(std::move(ready)),
      sources_(inputs_.size()),
      states_(inputs_.size(), State::kPending) {
  for (unsigned k = 0; threads > 1 && k < threads && k < inputs_.size(); ++k) {
    try {
      threads_.emplace_back(&PartReader::Work, this);
    } catch (const std::system_error&) {
      break;  // fewer threads read the same inputs
    }
  }
}

PartReader::~PartReader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& thread : threads_) thread.join();
}

// Separate QPDF objects may live on separate threads; each one here is used by one
// thread at a time, handed over under the mutex.
std::unique_ptr<QPDF> PartReader::Read(const std::string& input) {
  try {
    // The file is open only while it is read, so a book of any number of pages needs no
    // more than a few descriptors; page contents are read again while writing.
    auto file = std::make_shared<ClosedFileInputSource>(input.c_str());
    file->stayOpen(true);
    auto source = std::make_unique<QPDF>();
    source->processInputSource(file);
    ToUnicodeRepair::RepairDocument(*source);
    SharedResources::Label(*source);
    file->stayOpen(false);
    return source;
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool PartReader::AwaitReady(size_t position) {
  while (ready_ && !ready_(position)) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
  }
  return true;
}

void PartReader::Work() {
  for (;;) {
    size_t position;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || next_to_read_ >= inputs_.size()) return;
      position = next_to_read_++;
    }
    if (!AwaitReady(position)) return;
    std::unique_ptr<QPDF> source = Read(inputs_[position]);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      states_[position] = source ? State::kRead : State::kFailed;
      sources_[position] = std::move(source);
    }
    changed_.notify_all();
  }
}

std::unique_ptr<QPDF> PartReader::Next() {
  const size_t position = next_to_hand_++;
  if (position >= inputs_.size()) return nullptr;
  if (threads_.empty()) return AwaitReady(position) ? Read(inputs_[position]) : nullptr;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return states_[position] != State::kPending; });
  return std::move(sources_[position]);
}
