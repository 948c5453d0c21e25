#include <common/task_thread.h>

TaskThread::TaskThread() : wxThread(wxTHREAD_DETACHED) {}

TaskThread::TaskThread(void* context, Callback run, Callback on_create, Callback on_destroy,
                       Callback on_start_failed)
    : wxThread(wxTHREAD_DETACHED),
      context_(context),
      run_callback_(run),
      on_create_callback_(on_create),
      on_destroy_callback_(on_destroy),
      on_start_failed_callback_(on_start_failed) {
  if (on_create_callback_) on_create_callback_(context_);
}

TaskThread::~TaskThread() {
  if (on_destroy_callback_) on_destroy_callback_(context_);
}

bool TaskThread::Start() {
  if (CreateThread() != wxTHREAD_NO_ERROR) {
    RunStartFailed();
    delete this;
    return false;
  }
  if (Run() != wxTHREAD_NO_ERROR) {
    RunStartFailed();
    // The created thread waits for Run: Delete wakes it to end without calling
    // Entry, and the toolkit then deletes this detached object.
    Delete();
    return false;
  }
  return true;
}

void TaskThread::RunStartFailed() {
  // The task never runs: its failure path frees the context and reports, here on
  // the creating thread.
  run_callback_ = nullptr;
  if (on_start_failed_callback_) on_start_failed_callback_(context_);
}

wxThreadError TaskThread::CreateThread() { return Create(); }

wxThread::ExitCode TaskThread::Entry() {
  if (run_callback_) run_callback_(context_);
  return 0;
}

int CompareInt(int* a, int* b) { return *a - *b; }
