/* The reference for Quorvin's benchmarks: the plainest WebKitGTK window there is, showing the
 * page files from disk with the engine's default settings.
 *
 *   quorvin_bare_webkit FRONTEND_DIR
 */

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    g_printerr("usage: %s FRONTEND_DIR\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);

  g_autofree gchar* index = g_build_filename(argv[1], "index.html", NULL);
  g_autofree gchar* absolute = g_canonicalize_filename(index, NULL);
  g_autofree gchar* uri = g_filename_to_uri(absolute, NULL, NULL);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Quorvin");
  gtk_window_set_default_size(GTK_WINDOW(window), 900, 700);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
