// PLACEHOLDER: the shell helper replaces this file.
#include "shell/run.h"

namespace quorvin::shell {

std::expected<void, Error> run(Builder, context::AppContext) { return std::unexpected(Error{"not built yet"}); }

}  // namespace quorvin::shell
