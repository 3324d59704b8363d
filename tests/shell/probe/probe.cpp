/*
 * Implements Probe, which runs a chain of test steps inside the running shell once the main
 * window's first load has finished, and the factories that build those steps. Each step receives
 * the probe and must eventually call next(), either at once or from an asynchronous callback (a
 * page script, a subprocess or a timeout). The steps therefore form a chain driven by the GLib
 * main loop. Observations go into the shared report, and the constructor also records every
 * resource the view finishes loading and every failed load. exitWith ends the chain without
 * calling next().
 */
#include "tests/shell/probe/probe.h"

#include <gdk/gdkx.h>
#include <gio/gio.h>

#include <cstdio>
#include <memory>

namespace quorvin::tests {
namespace {

// Prefixed to every page-check body. rows collects [group, key, value] string triples, which the
// function returns to the native side. fetched records the status, the headers, a SHA-256 of the
// body and, for text/plain responses, the decoded text.
constexpr char pageHelpers[] = R"js(
const rows = [];
const note = (group, key, value) => rows.push([String(group), String(key), String(value)]);
const hex = async (buffer) => [...new Uint8Array(await crypto.subtle.digest("SHA-256", buffer))]
    .map((b) => b.toString(16).padStart(2, "0")).join("");
const fetched = async (path) => {
  const group = "fetch " + path;
  const response = await fetch("quorvin://localhost" + path);
  note(group, "status", response.status);
  note(group, "headers", [...response.headers].map(([name, value]) => name + ": " + value).join("\n"));
  const body = await response.arrayBuffer();
  note(group, "sha256", await hex(body));
  if ((response.headers.get("content-type") || "").startsWith("text/plain"))
    note(group, "text", new TextDecoder().decode(body));
};
)js";

// Treats a null result from jsc_value_to_string as an empty string.
std::string jsText(JSCValue* value) {
  g_autofree char* text = jsc_value_to_string(value);
  return text ? text : "";
}

// On failure, records the script's error message under errors/page; otherwise copies each returned
// row into the report. It calls next either way, so a failing script does not stall the chain.
void onPageChecked(GObject* view, GAsyncResult* result, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) rows =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!rows) {
    probe.report.set("errors", "page", error->message);
  } else {
    g_autoptr(JSCValue) length = jsc_value_object_get_property(rows, "length");
    // Rows are read by index up to the array's length property, and each row by its three indices.
    for (int i = 0, count = jsc_value_to_int32(length); i < count; ++i) {
      g_autoptr(JSCValue) row = jsc_value_object_get_property_at_index(rows, i);
      g_autoptr(JSCValue) group = jsc_value_object_get_property_at_index(row, 0);
      g_autoptr(JSCValue) key = jsc_value_object_get_property_at_index(row, 1);
      g_autoptr(JSCValue) value = jsc_value_object_get_property_at_index(row, 2);
      probe.report.set(jsText(group), jsText(key), jsText(value));
    }
  }
  probe.next();
}

struct ProgramRun {
  Probe& probe;
  std::string group;
};

// Takes ownership of the ProgramRun allocated when the program started, so it is freed when this
// callback returns.
void onProgramDone(GObject* process, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<ProgramRun> run(static_cast<ProgramRun*>(data));
  g_autofree char* out = nullptr;
  g_autofree char* err = nullptr;
  g_subprocess_communicate_utf8_finish(G_SUBPROCESS(process), result, &out, &err, nullptr);
  // Either stream may be null, and is then reported as empty.
  run->probe.report.set(run->group, "output", out ? out : "");
  run->probe.report.set(run->group, "errors", err ? err : "");
  run->probe.report.set(run->group, "exit", std::to_string(g_subprocess_get_exit_status(G_SUBPROCESS(process))));
  // Drops the reference that g_subprocess_newv returned, after the exit status has been read.
  g_object_unref(process);
  run->probe.next();
}

}  // namespace

// Without a main window there is nothing to watch: the report is printed with the error and the
// application exits with 3, and no handler is connected, so no step ever runs.
Probe::Probe(shell::Application& running, std::vector<Step> steps)
    : application(running), view(shell::gtk::nativeWebView(running, "main")), steps_(std::move(steps)) {
  if (!view) {
    report.set("errors", "probe", "the application has no window \"main\"");
    std::fputs(report.text().c_str(), stdout);
    std::fflush(stdout);
    application.exit(3);
    return;
  }
  g_signal_connect(view, "load-changed", G_CALLBACK(&Probe::onLoadChanged), this);
  g_signal_connect(view, "resource-load-started", G_CALLBACK(&Probe::onResourceStarted), this);
  g_signal_connect(view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer probe) -> gboolean {
                     static_cast<Probe*>(probe)->report.set("load failed", uri, error->message);
                     return FALSE;
                   }),
                   this);
}

void Probe::next() {
  // The index advances before the step runs, so a step that calls next synchronously moves on to
  // the following one; past the last step nothing happens.
  if (nextStep_ < steps_.size()) steps_[nextStep_++](*this);
}

void Probe::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  // loaded_ stops later finished loads, such as navigations the steps cause, from restarting the
  // chain.
  if (event != WEBKIT_LOAD_FINISHED || probe.loaded_) return;
  probe.loaded_ = true;
  probe.next();
}

void Probe::onResourceStarted(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer data) {
  // Connects to each resource's finished signal and records its status and MIME type under
  // "resource <uri>".
  g_signal_connect(resource, "finished", G_CALLBACK(+[](WebKitWebResource* finished, gpointer probe) {
                     auto* response = webkit_web_resource_get_response(finished);
                     const std::string group = std::string("resource ") + webkit_web_resource_get_uri(finished);
                     auto& report = static_cast<Probe*>(probe)->report;
                     report.set(group, "status", std::to_string(webkit_uri_response_get_status_code(response)));
                     const char* mime = webkit_uri_response_get_mime_type(response);
                     report.set(group, "mime", mime ? mime : "");
                   }),
                   data);
}

Probe::Step pageChecks(std::string body) {
  return [body = std::move(body)](Probe& probe) {
    // The helpers and the body become one async function body whose return value is the rows
    // array.
    const std::string source = std::string(pageHelpers) + body + "\nreturn rows;";
    // The probe is the callback's data, so it must outlive the call.
    webkit_web_view_call_async_javascript_function(probe.view, source.c_str(), -1, nullptr, nullptr, nullptr,
                                                   nullptr, onPageChecked, &probe);
  };
}

Probe::Step nativeChecks(std::function<void(Probe&)> check) {
  return [check = std::move(check)](Probe& probe) {
    check(probe);
    probe.next();
  };
}

Probe::Step runProgram(std::string group, std::function<std::vector<std::string>(Probe&)> arguments) {
  return [group = std::move(group), arguments = std::move(arguments)](Probe& probe) {
    const auto words = arguments(probe);
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    g_autoptr(GError) error = nullptr;
    // argv ends with nullptr as g_subprocess_newv requires; both streams are piped so that
    // communicate can collect them.
    GSubprocess* process = g_subprocess_newv(
        argv.data(), static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE),
        &error);
    // A program that cannot start is recorded, and the chain moves on instead of stalling.
    if (!process) {
      probe.report.set(group, "errors", error->message);
      probe.next();
      return;
    }
    // ProgramRun carries the probe and the group to onProgramDone, which frees it.
    g_subprocess_communicate_utf8_async(process, nullptr, nullptr, onProgramDone, new ProgramRun{probe, group});
  };
}

Probe::Step pause(unsigned milliseconds) {
  return [milliseconds](Probe& probe) {
    // One-shot: returning G_SOURCE_REMOVE ends the timeout after it has called next once.
    g_timeout_add(milliseconds,
                  [](gpointer data) -> gboolean {
                    static_cast<Probe*>(data)->next();
                    return G_SOURCE_REMOVE;
                  },
                  &probe);
  };
}

Probe::Step printReport() {
  return [](Probe& probe) {
    std::fputs(probe.report.text().c_str(), stdout);
    std::fflush(stdout);
    probe.next();
  };
}

Probe::Step exitWith(int code) {
  // Does not call next, so no step after it runs.
  return [code](Probe& probe) { probe.application.exit(code); };
}

std::string windowId(GtkWindow* window) {
  // Reads the X id of the window's GDK window and writes it in decimal, the form taken by the
  // command lines built from it.
  return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window))));
}

}  // namespace quorvin::tests
