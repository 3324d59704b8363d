# The warnings every target of the project is built with; errors when
# QUORVIN_WARNINGS_AS_ERRORS is on, as in every preset.
option(QUORVIN_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(quorvin_warnings INTERFACE)
target_compile_options(quorvin_warnings INTERFACE -Wall -Wextra -Wshadow
  $<$<BOOL:${QUORVIN_WARNINGS_AS_ERRORS}>:-Werror>)
