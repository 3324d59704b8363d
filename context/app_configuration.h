#pragma once

#include "shell/configuration/app_configuration.h"

namespace quorvin::context {

// This application's configuration record, from the program's constants.
shell::AppConfiguration buildAppConfiguration();

}  // namespace quorvin::context
