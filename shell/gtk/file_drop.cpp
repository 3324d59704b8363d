#include "shell/gtk/file_drop.h"

namespace quorvin::shell::gtk {
namespace {

GdkAtom uriListTarget() { return gdk_atom_intern_static_string("text/uri-list"); }

// A drag from another program that offers a URI list. A drag that starts in this process (in
// the page itself) has a source widget and stays the web view's.
bool isOutsideUriDrag(GdkDragContext* drag) {
  if (gtk_drag_get_source_widget(drag)) return false;
  for (GList* target = gdk_drag_context_list_targets(drag); target; target = target->next)
    if (GDK_POINTER_TO_ATOM(target->data) == uriListTarget()) return true;
  return false;
}

}  // namespace

void FileDrop::watch(WebKitWebView* view) {
  g_signal_connect(view, "drag-motion", G_CALLBACK(&FileDrop::onDragMotion), this);
  g_signal_connect(view, "drag-leave", G_CALLBACK(&FileDrop::onDragLeave), this);
  g_signal_connect(view, "drag-drop", G_CALLBACK(&FileDrop::onDragDrop), this);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(&FileDrop::onDragDataReceived), this);
}

// Returning TRUE stops the signal before the web view's own handler sees the drag.
gboolean FileDrop::onDragMotion(GtkWidget*, GdkDragContext* drag, gint, gint, guint time, gpointer) {
  if (!isOutsideUriDrag(drag)) return FALSE;
  gdk_drag_status(drag, GDK_ACTION_COPY, time);
  return TRUE;
}

void FileDrop::onDragLeave(GtkWidget* view, GdkDragContext* drag, guint, gpointer) {
  if (isOutsideUriDrag(drag)) g_signal_stop_emission_by_name(view, "drag-leave");
}

gboolean FileDrop::onDragDrop(GtkWidget* view, GdkDragContext* drag, gint, gint, guint time, gpointer drop) {
  if (!isOutsideUriDrag(drag)) return FALSE;
  static_cast<FileDrop*>(drop)->pendingDrop_ = drag;
  gtk_drag_get_data(view, drag, uriListTarget(), time);
  return TRUE;
}

void FileDrop::onDragDataReceived(GtkWidget* view, GdkDragContext* drag, gint, gint, GtkSelectionData* data, guint,
                                  guint time, gpointer drop) {
  auto& self = *static_cast<FileDrop*>(drop);
  if (drag != self.pendingDrop_) return;
  self.pendingDrop_ = nullptr;
  g_signal_stop_emission_by_name(view, "drag-data-received");

  std::vector<std::string> uris;
  g_auto(GStrv) received = gtk_selection_data_get_uris(data);
  for (char** uri = received; uri && *uri; ++uri) uris.emplace_back(*uri);
  gtk_drag_finish(drag, TRUE, FALSE, time);
  if (self.receiver_) self.receiver_(std::move(uris));
}

}  // namespace quorvin::shell::gtk
