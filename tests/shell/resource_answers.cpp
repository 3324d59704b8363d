/*
 * Records the response status and MIME type of each resource a WebKit view loads, keyed by the
 * resource's URI. The view's "resource-load-started" handler connects a "finished" handler to each
 * new resource and keeps a reference to it; when that resource finishes, its answer is stored, and
 * find looks it up. The destructor disconnects every handler that is still connected.
 */
#include "tests/shell/resource_answers.h"

namespace quorvin::tests {

ResourceAnswers::ResourceAnswers(WebKitWebView* view)
    : view_(shell::GObjectOwner<WebKitWebView>::addReference(view)),
      startedHandler_(g_signal_connect(view, "resource-load-started", G_CALLBACK(&ResourceAnswers::onStarted), this)) {}

// Destroying a view or a resource drops its handlers.
ResourceAnswers::~ResourceAnswers() {
  for (const auto& [resource, handler] : watched_)
    if (g_signal_handler_is_connected(resource.get(), handler)) g_signal_handler_disconnect(resource.get(), handler);
  if (g_signal_handler_is_connected(view_.get(), startedHandler_))
    g_signal_handler_disconnect(view_.get(), startedHandler_);
}

std::optional<ResourceAnswers::Answer> ResourceAnswers::find(const std::string& uri) const {
  const auto found = answers_.find(uri);
  if (found == answers_.end()) return std::nullopt;
  return found->second;
}

// Keeping a reference to the resource lets the destructor reach it to disconnect this handler.
void ResourceAnswers::onStarted(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer data) {
  auto& answers = *static_cast<ResourceAnswers*>(data);
  const gulong handler = g_signal_connect(resource, "finished", G_CALLBACK(&ResourceAnswers::onFinished), data);
  answers.watched_.emplace_back(shell::GObjectOwner<WebKitWebResource>::addReference(resource), handler);
}

void ResourceAnswers::onFinished(WebKitWebResource* resource, gpointer data) {
  Answer answer;
  // A resource that finished without a response is stored with a default Answer.
  if (WebKitURIResponse* response = webkit_web_resource_get_response(resource)) {
    answer.status = webkit_uri_response_get_status_code(response);
    const char* mimeType = webkit_uri_response_get_mime_type(response);
    answer.mimeType = mimeType ? mimeType : "";
  }
  // A later load of the same URI overwrites the earlier answer.
  static_cast<ResourceAnswers*>(data)->answers_[webkit_web_resource_get_uri(resource)] = std::move(answer);
}

}  // namespace quorvin::tests
