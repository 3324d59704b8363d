// When a lost web process is given up on rather than answered by loading the page afresh.
#include "shell/gtk/web_process_recovery.h"

#include <gtest/gtest.h>

namespace quorvin::shell::gtk {
namespace {

using namespace std::chrono_literals;

TEST(WebProcessRecovery, GivesUpOnlyOnALossWithinTheGracePeriodOfAReload) {
  const auto now = std::chrono::steady_clock::now();
  struct Case {
    const char* what;
    std::optional<std::chrono::steady_clock::time_point> lastReload;
    AfterLoss decision;
  };
  const Case cases[] = {
      {"the first loss", std::nullopt, AfterLoss::reloadPage},
      {"a loss right after a reload", now, AfterLoss::giveUp},
      {"a loss just inside the grace period", now - reloadGracePeriod + 1ms, AfterLoss::giveUp},
      {"a loss at the end of the grace period", now - reloadGracePeriod, AfterLoss::reloadPage},
      {"a loss long after the last reload", now - 10min, AfterLoss::reloadPage},
  };
  for (const auto& c : cases) EXPECT_EQ(decideAfterLoss(c.lastReload, now), c.decision) << c.what;
}

}  // namespace
}  // namespace quorvin::shell::gtk
