#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/application.h"
#include "shell/gtk/native_windows.h"
#include "tests/support/probe_report.h"

namespace quorvin::tests {

// Looks at the running shell from inside its start-up hook: once the window "main" has loaded
// its page, runs its steps one after another, each noting what it sees in the report, which
// the last step prints. The shell keeps running meanwhile, so every observation is of the
// real event loop.
class Probe {
 public:
  // A step does its part and calls probe.next() when it is done, possibly later.
  using Step = std::function<void(Probe& probe)>;

  Probe(shell::Application& application, std::vector<Step> steps);
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  void next();

  shell::Application& application;
  WebKitWebView* view;
  ProbeReport report;

 private:
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer probe);
  static void onResourceStarted(WebKitWebView* view, WebKitWebResource* resource, WebKitURIRequest* request,
                                gpointer probe);

  std::vector<Step> steps_;
  std::size_t nextStep_ = 0;
  bool loaded_ = false;
};

// Runs `body`, the body of an async JavaScript function, in the page. It has `note(group, key,
// value)` to report and `fetched(path)` to note the answer to a fetch of a path of the app.
Probe::Step pageChecks(std::string body);
// Notes what the native side sees.
Probe::Step nativeChecks(std::function<void(Probe&)> check);
// Runs a program to its end and notes its output and exit status in `group`.
Probe::Step runProgram(std::string group, std::function<std::vector<std::string>(Probe&)> arguments);
Probe::Step pause(unsigned milliseconds);
// Writes the report to standard output.
Probe::Step printReport();
Probe::Step exitWith(int code);

// The X window id of a window of the shell, in decimal.
std::string windowId(GtkWindow* window);

}  // namespace quorvin::tests
