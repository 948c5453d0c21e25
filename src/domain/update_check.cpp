#include <domain/update_check.h>

#include <exception>
#include <string>
#include <utility>

#include <common/custom_event_types.h>
#include <common/file_util.h>
#include <common/product_info.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/update_xml.h>

namespace {
std::unique_ptr<UpdateCheckContext> TakeContext(void* context) {
  return std::unique_ptr<UpdateCheckContext>(static_cast<UpdateCheckContext*>(context));
}

void QueueAnswer(wxEvtHandler* receiver, const wxString& answer) {
  auto* event = new wxCommandEvent(EVT_UPDATE_CHECKED, 0);
  event->SetString(answer);
  receiver->QueueEvent(event);
}

// The proxy page stores address and port as typed; a blank typed before or after
// them is no part of either.
wxString Trimmed(wxString text) {
  text.Trim(true);
  text.Trim(false);
  return text;
}

void LogFailure(const std::string& reason) {
  FileUtil::WriteLog("Update check failed: " + wxString::FromUTF8(reason) + "\n");
}

// Every empty answer is one failure line in the log: the request's own, or the reason
// the reply gives no version.
wxString FetchAnswer(const UpdateCheckContext& context) {
  try {
    const std::string body = HttpGetText(context.url_, context.options_);
    if (body.empty()) return wxString();  // logged by the request, or cancelled
    std::string fault;
    const wxString answer = ParseUpdateXml(body, wxString::FromUTF8(context.product_name_), &fault);
    if (answer.empty()) LogFailure(fault);
    return answer;
  } catch (const std::exception& error) {
    LogFailure(std::string("unexpected error: ") + error.what());
  } catch (...) {
    LogFailure("unexpected error");
  }
  return wxString();  // the dialog waits for its one event, whatever happens
}
}  // namespace

UpdateCheckContext* MakeUpdateCheckContext(wxEvtHandler* receiver,
                                           std::shared_ptr<std::atomic<bool>> cancel) {
  auto* context = new UpdateCheckContext;
  if (TheDomainOption != nullptr) context->url_ = TheDomainOption->GetUpdateUrl().utf8_str().data();
  if (TheDomainConfig != nullptr) {
    const ProxySetting proxy = TheDomainConfig->GetProxySetting();
    context->options_.proxy_address_ = Trimmed(proxy.address_).utf8_str().data();
    context->options_.proxy_port_ = Trimmed(proxy.port_).utf8_str().data();
    context->options_.proxy_user_ = proxy.user_.utf8_str().data();
    context->options_.proxy_password_ = proxy.password_.utf8_str().data();
  }
  context->product_name_ = GetProductName().utf8_str().data();
  context->cancel_ = std::move(cancel);
  context->options_.cancel_ = context->cancel_.get();
  context->receiver_ = receiver;
  return context;
}

void UpdateCheckThreadRun(void* context) {
  const std::unique_ptr<UpdateCheckContext> task = TakeContext(context);
  QueueAnswer(task->receiver_, FetchAnswer(*task));
}

void UpdateCheckThreadStartFailed(void* context) {
  const std::unique_ptr<UpdateCheckContext> task = TakeContext(context);
  QueueAnswer(task->receiver_, wxString());
}
