#pragma once

#include <expected>

#include "shell/app_context.h"
#include "shell/builder.h"
#include "shell/error.h"

namespace quorvin::shell {

// Builds the application from the context, creates its windows and runs the event loop on
// the calling thread. When the last window closes the process ends with exit code 0 and this
// does not return; an error is returned when the application cannot be built or started.
std::expected<void, Error> run(Builder builder, AppContext context);

}  // namespace quorvin::shell
