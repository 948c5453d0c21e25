// The update check's worker task: one GET of the update document, the version it
// lists for this product, and exactly one EVT_UPDATE_CHECKED queued to the receiver
// (its string: the version, or the empty text for every kind of failure).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <wx/event.h>

#include <domain/http_client.h>

// Everything the task needs, copied on the GUI thread before it starts, so the worker
// reads no shared settings. Made with new; the task deletes it.
struct UpdateCheckContext {
  std::string url_;           // UTF-8
  std::string product_name_;  // UTF-8
  HttpRequestOptions options_;
  std::shared_ptr<std::atomic<bool>> cancel_;  // options_.cancel_ points into it
  wxEvtHandler* receiver_ = nullptr;           // must outlive the task's event
};

// The update address of TheDomainOption, a copy of TheDomainConfig's proxy, the
// product display name and the default limits. GUI thread.
UpdateCheckContext* MakeUpdateCheckContext(wxEvtHandler* receiver,
                                           std::shared_ptr<std::atomic<bool>> cancel);

// Task body for TaskThread; the context is an UpdateCheckContext, deleted here.
void UpdateCheckThreadRun(void* context);
// Start-failure callback of the same task: frees the context and still queues the
// empty answer, so the dialog never waits forever.
void UpdateCheckThreadStartFailed(void* context);
