/*
 * Tests TaskThread's callbacks and the program's custom events. The on-create callback runs inside
 * the constructor on the calling thread; run and on-destroy run on the worker after Start. A
 * thread that cannot be created runs start-failed and then on-destroy on the caller. Events queued
 * from a worker are handled only when the main thread processes pending events, in the order they
 * were queued. The event types are distinct, and cloning a cell event keeps its row, column, state
 * and id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dynarray.h>
#include <wx/thread.h>

#include <common/custom_event_types.h>
#include <common/task_thread.h>

namespace {

// What the callbacks saw, filled from both threads; the semaphore tells the test
// thread that the worker is done (on-destroy is the last thing it runs).
struct Record {
  // Guards the call list and the thread ids, since callbacks write them from both the test thread
  // and the worker.
  wxMutex lock;
  std::vector<std::string> calls;
  // Each id stays 0 until its callback runs.
  wxThreadIdType create_thread = 0;
  wxThreadIdType run_thread = 0;
  wxThreadIdType destroy_thread = 0;
  wxThreadIdType failed_thread = 0;
  wxSemaphore destroyed;

  // Appends the call name and stores the current thread's id in the given field, both under the
  // lock.
  void Add(const char* call, wxThreadIdType* thread) {
    wxMutexLocker hold(lock);
    calls.push_back(call);
    *thread = wxThread::GetCurrentId();
  }
};

void OnCreate(void* context) {
  auto* record = static_cast<Record*>(context);
  record->Add("create", &record->create_thread);
}
void OnRun(void* context) {
  auto* record = static_cast<Record*>(context);
  record->Add("run", &record->run_thread);
}
void OnDestroy(void* context) {
  auto* record = static_cast<Record*>(context);
  record->Add("destroy", &record->destroy_thread);
  // Posts only after Add, so a Wait that returns sees "destroy" already recorded.
  record->destroyed.Post();
}
void OnStartFailed(void* context) {
  auto* record = static_cast<Record*>(context);
  record->Add("failed", &record->failed_thread);
}

TEST(TaskThread, CallbacksRunOnTheirThreadsInOrder) {
  Record record;
  auto* thread = new TaskThread(&record, OnRun, OnCreate, OnDestroy, OnStartFailed);
  // on-create has run before the constructor returned, on this thread.
  ASSERT_EQ(record.calls, std::vector<std::string>{"create"});
  EXPECT_EQ(record.create_thread, wxThread::GetCurrentId());
  ASSERT_TRUE(thread->Start());
  // Blocks until on-destroy has run, after which the worker no longer touches the record.
  record.destroyed.Wait();
  EXPECT_EQ(record.calls, (std::vector<std::string>{"create", "run", "destroy"}));
  EXPECT_NE(record.run_thread, wxThread::GetCurrentId());
  EXPECT_EQ(record.destroy_thread, record.run_thread);
}

TEST(TaskThread, NullRunCallbackEndsAtOnce) {
  Record record;
  // Null run and create callbacks are skipped and the start-failed callback is left out, so
  // "destroy" is the only call recorded.
  auto* thread = new TaskThread(&record, nullptr, nullptr, OnDestroy);
  ASSERT_TRUE(thread->Start());
  record.destroyed.Wait();
  EXPECT_EQ(record.calls, std::vector<std::string>{"destroy"});
}

class UnstartableThread : public TaskThread {
 public:
  using TaskThread::TaskThread;

 protected:
  // Reports no resources, so Start fails without any worker ever existing.
  wxThreadError CreateThread() override { return wxTHREAD_NO_RESOURCE; }
};

TEST(TaskThread, ThreadThatCannotStartRunsItsFailurePathOnTheCaller) {
  Record record;
  auto* thread = new UnstartableThread(&record, OnRun, nullptr, OnDestroy, OnStartFailed);
  EXPECT_FALSE(thread->Start());
  // The object is gone (on-destroy ran) and the task itself never ran.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"failed", "destroy"}));
  EXPECT_EQ(record.failed_thread, wxThread::GetCurrentId());
}

TEST(TaskThread, CompareIntSortsAscending) {
  wxArrayInt rows;
  for (int row : {5, 1, 3}) rows.Add(row);
  // CompareInt serves as the comparison function for wxArrayInt::Sort.
  rows.Sort(CompareInt);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], 1);
  EXPECT_EQ(rows[1], 3);
  EXPECT_EQ(rows[2], 5);
}

// Receives the program's events through a static event table, as the windows do.
class Receiver : public wxEvtHandler {
 public:
  // For plain command events, row, col and state are filled with -1.
  struct Seen {
    wxEventType type;
    int row, col, state, integer;
    bool on_main_thread;
  };
  std::vector<Seen> seen;

  void OnCell(PnGridCellRenderCommandEvent& event) {
    seen.push_back({event.GetEventType(), event.GetRow(), event.GetCol(), event.GetState(),
                    event.GetInt(), wxThread::IsMain()});
  }
  void OnCommand(wxCommandEvent& event) {
    seen.push_back({event.GetEventType(), -1, -1, -1, event.GetInt(), wxThread::IsMain()});
  }

 private:
  wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(Receiver, wxEvtHandler)
  QBX_EVT_GRID_CELL_RENDER(wxID_ANY, Receiver::OnCell)
  QBX_EVT_CONVERT_FINISHED(wxID_ANY, Receiver::OnCommand)
  QBX_EVT_FILES_ADDED(wxID_ANY, Receiver::OnCommand)
wxEND_EVENT_TABLE()

struct WorkerJob {
  Receiver* receiver;
  wxSemaphore done;
};

// A conversion's reports: progress without SetState, a failed row, then the end.
void QueueReports(void* context) {
  auto* job = static_cast<WorkerJob*>(context);
  for (int percent : {5, 50}) {
    auto* event = new PnGridCellRenderCommandEvent(EVT_GRID_CELL_RENDER, 7);
    event->SetRow(2);
    event->SetCol(4);
    event->SetInt(percent);
    job->receiver->QueueEvent(event);
  }
  auto* failed = new PnGridCellRenderCommandEvent(EVT_GRID_CELL_RENDER, 7);
  failed->SetRow(3);
  failed->SetCol(4);
  failed->SetState(RENDER_FAILED);
  job->receiver->QueueEvent(failed);
  auto* finished = new wxCommandEvent(EVT_CONVERT_FINISHED, 7);
  finished->SetInt(1);
  job->receiver->QueueEvent(finished);
}

void SignalDone(void* context) { static_cast<WorkerJob*>(context)->done.Post(); }

TEST(CustomEvents, QueuedFromAWorkerArriveInOrderOnTheGuiThread) {
  Receiver receiver;
  // done is posted by SignalDone, which runs as the thread's on-destroy callback.
  WorkerJob job{&receiver, {}};
  ASSERT_TRUE((new TaskThread(&job, QueueReports, nullptr, SignalDone))->Start());
  job.done.Wait();
  // Still empty after the worker ends, because queuing does not handle anything.
  EXPECT_TRUE(receiver.seen.empty());  // nothing is handled on the worker
  // Dispatches the queued events on this thread in the order they were queued.
  wxAppConsole::GetInstance()->ProcessPendingEvents();
  ASSERT_EQ(receiver.seen.size(), 4u);
  const Receiver::Seen expected[] = {
      {EVT_GRID_CELL_RENDER, 2, 4, RENDER_PROGRESS, 5, true},
      {EVT_GRID_CELL_RENDER, 2, 4, RENDER_PROGRESS, 50, true},
      {EVT_GRID_CELL_RENDER, 3, 4, RENDER_FAILED, 0, true},
      {EVT_CONVERT_FINISHED, -1, -1, -1, 1, true},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(receiver.seen[i].type, expected[i].type);
    EXPECT_EQ(receiver.seen[i].row, expected[i].row);
    EXPECT_EQ(receiver.seen[i].col, expected[i].col);
    EXPECT_EQ(receiver.seen[i].state, expected[i].state);
    EXPECT_EQ(receiver.seen[i].integer, expected[i].integer);
    EXPECT_TRUE(receiver.seen[i].on_main_thread);
  }
}

TEST(CustomEvents, TypesAreDistinctAndCopiesKeepTheRow) {
  const wxEventType types[] = {EVT_FILES_ADDED,      EVT_CONVERT_ALL,    EVT_GRID_CELL_RENDER,
                               EVT_CONVERT_FINISHED, EVT_UPDATE_CHECKED, EVT_LANGUAGE_CHANGED};
  // Compares each of the 15 pairs once.
  for (size_t i = 0; i < 6; ++i)
    for (size_t j = i + 1; j < 6; ++j) EXPECT_NE(types[i], types[j]);

  PnGridCellRenderCommandEvent event(EVT_GRID_CELL_RENDER, 3);
  event.SetRow(9);
  event.SetCol(4);
  event.SetState(RENDER_STOPPED);
  // Clone goes through the wxEvent base, so the cast checks that the copy keeps the derived type.
  std::unique_ptr<wxEvent> copy(event.Clone());
  auto* cell = dynamic_cast<PnGridCellRenderCommandEvent*>(copy.get());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetRow(), 9);
  EXPECT_EQ(cell->GetCol(), 4);
  EXPECT_EQ(cell->GetState(), RENDER_STOPPED);
  EXPECT_EQ(cell->GetId(), 3);
}

}  // namespace
