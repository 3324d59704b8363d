// Runs the keystroke measurement in a WebKitGTK 4.1 view on the page files from disk and prints the
// JSON text it resolves to. Usage: webkit_keystroke FRONTEND_INDEX_HTML MEASURE_JS (under an X display).
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

namespace {

// State shared with every callback through the user-data pointer; `loop` is quit by whichever
// callback ends the run, and `main` reads `result` or `error` afterwards.
struct Run {
  GMainLoop* loop = nullptr;
  std::string measureSource;
  std::string result;
  std::string error;
};

// Keeps only the first message, so a timeout that fires after a load failure does not overwrite
// the load failure's reason.
void finish(Run& run, std::string error) {
  if (run.error.empty()) run.error = std::move(error);
  g_main_loop_quit(run.loop);
}

// A thrown exception or a rejected promise returns null with `error` set; otherwise the resolved
// value becomes text and `error` stays empty.
void onMeasured(GObject* view, GAsyncResult* asyncResult, gpointer data) {
  auto& run = *static_cast<Run*>(data);
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), asyncResult, &error);
  if (value == nullptr) return finish(run, std::string("measurement failed: ") + error->message);
  g_autofree char* text = jsc_value_to_string(value);
  run.result = text;
  g_main_loop_quit(run.loop);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  // Earlier load events (started, redirected, committed) are ignored, so the script runs only once
  // the page has finished loading.
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto& run = *static_cast<Run*>(data);
  // evaluate_javascript does not await promises; the body of an async function does.
  const std::string body = run.measureSource + "\nreturn await keystrokeBench();";
  webkit_web_view_call_async_javascript_function(view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr,
                                                 nullptr, nullptr, onMeasured, data);
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer data) {
  finish(*static_cast<Run*>(data), std::string("cannot load ") + uri + ": " + error->message);
  // TRUE stops other load-failed handlers, including WebKit's default error page.
  return TRUE;
}

gboolean onTimeout(gpointer data) {
  finish(*static_cast<Run*>(data), "no result within 300 s");
  // G_SOURCE_REMOVE makes this a one-shot; the 300 s cover both the page load and the measurement.
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FRONTEND_INDEX_HTML MEASURE_JS\n", argv[0]);
    return 2;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }

  Run run;
  g_autoptr(GError) error = nullptr;
  g_autofree char* source = nullptr;
  if (!g_file_get_contents(argv[2], &source, nullptr, &error)) {
    std::fprintf(stderr, "%s\n", error->message);
    return 1;
  }
  run.measureSource = source;
  // Fails on a relative path, since GLib accepts only absolute filenames here.
  g_autofree char* pageUri = g_filename_to_uri(argv[1], nullptr, &error);
  if (pageUri == nullptr) {
    std::fprintf(stderr, "%s\n", error->message);
    return 1;
  }

  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  run.loop = loop;

  // A real, mapped window, so that the page lays out and paints as it does in the program.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 900, 700);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  // Handlers are connected before `load_uri` so that no load event is missed; `run` outlives the
  // loop because `main` blocks in `g_main_loop_run`.
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), &run);
  g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), &run);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), pageUri);

  const guint timeout = g_timeout_add_seconds(300, onTimeout, &run);
  g_main_loop_run(loop);
  // Removed here because the loop may have quit before the timeout fired.
  g_source_remove(timeout);
  gtk_widget_destroy(window);

  // An error takes precedence over any result, and gives exit code 1, as opposed to 2 for bad
  // usage.
  if (!run.error.empty()) {
    std::fprintf(stderr, "%s\n", run.error.c_str());
    return 1;
  }
  std::printf("%s\n", run.result.c_str());
  return 0;
}
