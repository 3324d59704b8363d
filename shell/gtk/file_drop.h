#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

namespace quorvin::shell::gtk {

// The shell's handling of things dropped onto a window: drags from other programs that carry a
// URI list (files, above all) are taken by the shell instead of the web view, so a drop never
// makes the view load what was dropped. Drags within the page stay the page's.
class FileDrop {
 public:
  // Receives the dropped URIs; the application registers no handler of its own, so by default
  // the drop is taken and nothing more happens.
  using Receiver = std::function<void(std::vector<std::string> uris)>;

  explicit FileDrop(Receiver receiver = {}) : receiver_(std::move(receiver)) {}
  FileDrop(const FileDrop&) = delete;
  FileDrop& operator=(const FileDrop&) = delete;

  // Takes drops onto `view`; this must outlive the view's signals.
  void watch(WebKitWebView* view);

 private:
  static gboolean onDragMotion(GtkWidget* view, GdkDragContext* drag, gint x, gint y, guint time, gpointer drop);
  static void onDragLeave(GtkWidget* view, GdkDragContext* drag, guint time, gpointer drop);
  static gboolean onDragDrop(GtkWidget* view, GdkDragContext* drag, gint x, gint y, guint time, gpointer drop);
  static void onDragDataReceived(GtkWidget* view, GdkDragContext* drag, gint x, gint y, GtkSelectionData* data,
                                 guint info, guint time, gpointer drop);

  Receiver receiver_;
  // The drop whose data has been asked for and not yet received.
  GdkDragContext* pendingDrop_ = nullptr;
};

}  // namespace quorvin::shell::gtk
