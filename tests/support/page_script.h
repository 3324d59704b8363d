#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <string_view>

#include "shell/gobject_owner.h"
#include "tests/support/page_value.h"

namespace quorvin::tests {

// Runs `body` as an async function in the page of `view` and gives what it returns, while the
// default main context keeps running. `arguments` (an a{sv} variant, floating or not) become the
// function's named parameters. Throws std::runtime_error when the script throws or does not
// settle within `timeout`.
PageValue runPageScript(WebKitWebView* view, std::string_view body, GVariant* arguments = nullptr,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Notes whether a load of the view has finished since the watch was made. Made before a load
// starts, or in the same turn of the main loop, it cannot miss the load's end.
class PageLoadWatch {
 public:
  explicit PageLoadWatch(WebKitWebView* view);
  ~PageLoadWatch();
  PageLoadWatch(const PageLoadWatch&) = delete;
  PageLoadWatch& operator=(const PageLoadWatch&) = delete;

  // Throws std::runtime_error when no load has finished within `timeout`.
  void waitForFinish(std::chrono::milliseconds timeout = std::chrono::seconds(30));

 private:
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer watch);

  shell::GObjectOwner<WebKitWebView> view_;
  gulong handler_ = 0;
  bool finished_ = false;
};

// Loads `uri` in the view and waits until the load has finished.
void loadPage(WebKitWebView* view, const char* uri, std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace quorvin::tests
