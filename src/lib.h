#pragma once

#include <expected>

#include "context/asset_table.h"
#include "shell/app_context.h"
#include "shell/builder.h"
#include "shell/error.h"

namespace quorvin {

inline constexpr std::size_t contextWorkerStackSize = 8 * 1024 * 1024;

// Builds the application context on a worker thread with an 8 MiB stack and hands it to the
// shell, which runs the window until it closes. Returns only if the shell's run returns success.
void run();

// The steps run takes from outside itself, replaceable so that tests can make each one fail.
struct StartupSteps {
  shell::AppContext (*buildContext)(context::AssetTable);
  std::expected<void, shell::Error> (*runShell)(shell::Builder, shell::AppContext);
};
StartupSteps defaultStartupSteps();
void runWith(const StartupSteps& steps);

}  // namespace quorvin
