#pragma once

#include <string_view>

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace quorvin::shell {

// The running application as the shell hands it to start-up notifications and hooks.
// Defined by the platform backend; lives as long as the event loop.
class Application {
 public:
  virtual ~Application() = default;

  // The window created for the given label, or null.
  virtual GtkWindow* window(std::string_view label) const = 0;
  // The web view of the window with the given label, or null.
  virtual WebKitWebView* webView(std::string_view label) const = 0;
  // Ends the event loop; the shell then ends the process with this exit code.
  virtual void exit(int code) = 0;
};

}  // namespace quorvin::shell
