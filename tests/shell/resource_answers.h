#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/gobject_owner.h"

namespace quorvin::tests {

// The answers to the resources a view loads from the moment this is made: status and MIME type
// by address, as the view's engine saw them.
class ResourceAnswers {
 public:
  struct Answer {
    unsigned status = 0;
    std::string mimeType;
  };

  explicit ResourceAnswers(WebKitWebView* view);
  ~ResourceAnswers();
  ResourceAnswers(const ResourceAnswers&) = delete;
  ResourceAnswers& operator=(const ResourceAnswers&) = delete;

  // Nothing while the resource has not finished loading, or was never asked for.
  std::optional<Answer> find(const std::string& uri) const;

 private:
  static void onStarted(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer answers);
  static void onFinished(WebKitWebResource* resource, gpointer answers);

  shell::GObjectOwner<WebKitWebView> view_;
  gulong startedHandler_ = 0;
  std::vector<std::pair<shell::GObjectOwner<WebKitWebResource>, gulong>> watched_;
  std::map<std::string, Answer> answers_;
};

}  // namespace quorvin::tests
