// The one worker thread class: a detached thread that runs one callback with one
// context pointer and then deletes itself. Workers report only by queueing events.
#pragma once

#include <wx/thread.h>

class TaskThread : public wxThread {
 public:
  using Callback = void (*)(void* context);

  // Leaves every callback null and the context unset.
  TaskThread();
  // on_create runs at once, on the creating thread. on_start_failed runs on the
  // creating thread instead of the task when the thread cannot be started, so the
  // task can free its context and still send its completion event.
  TaskThread(void* context, Callback run, Callback on_create, Callback on_destroy,
             Callback on_start_failed = nullptr);
  // Runs on_destroy; on the worker, after Entry returned.
  ~TaskThread() override;

  // Creates and runs the thread. The object must not be touched afterwards: it
  // deletes itself, also when starting failed. True when the thread runs.
  bool Start();

  void SetRunCallback(Callback callback) { run_callback_ = callback; }
  void SetOnCreateCallback(Callback callback) { on_create_callback_ = callback; }
  void SetOnDestroyCallback(Callback callback) { on_destroy_callback_ = callback; }

 protected:
  ExitCode Entry() override;
  // Creates the toolkit thread with the default stack size; tests replace it to
  // make starting fail.
  virtual wxThreadError CreateThread();

 private:
  void RunStartFailed();

  void* context_ = nullptr;
  Callback run_callback_ = nullptr;
  Callback on_create_callback_ = nullptr;
  Callback on_destroy_callback_ = nullptr;
  Callback on_start_failed_callback_ = nullptr;
};

// Ascending comparison for wxArrayInt::Sort.
int CompareInt(int* a, int* b);
