#pragma once

#include <glib-object.h>

#include <cstddef>

namespace quorvin::tests {

// Counts every script message that reaches the host, on any handler name, with a reply or
// without. Signal emission hooks see each message before any handler can stop the emission, so
// the count does not depend on who answers. Make it before the web views exist.
class ScriptMessageCounter {
 public:
  ScriptMessageCounter();
  ~ScriptMessageCounter();
  ScriptMessageCounter(const ScriptMessageCounter&) = delete;
  ScriptMessageCounter& operator=(const ScriptMessageCounter&) = delete;

  std::size_t count() const noexcept { return count_; }

 private:
  static gboolean onEmission(GSignalInvocationHint*, guint, const GValue*, gpointer counter);

  gpointer managerClass_;
  guint withReplySignal_;
  guint withoutReplySignal_;
  gulong withReplyHook_;
  gulong withoutReplyHook_;
  std::size_t count_ = 0;  // emissions run on the main thread only
};

}  // namespace quorvin::tests
