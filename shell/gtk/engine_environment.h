#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvin::shell::gtk {

// Whether the engine's GL can reach a GPU. Without one, Mesa rasterises in software.
enum class Graphics { gpu, softwareOnly };

// A GPU that the engine can render with shows as a DRM render node.
Graphics detectGraphics();

struct EnvironmentVariable {
  std::string name;
  std::string value;
};

// Reads a variable of the current environment; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The variables the shell sets for GTK and the engine's processes (bench/PERFORMANCE.md). A
// variable the user set is left as it is.
std::vector<EnvironmentVariable> chooseEngineEnvironment(Graphics graphics, const EnvironmentLookup& lookup);

// Sets the chosen variables. Call it once, before GTK opens the display and before any other
// thread runs: the environment is not thread-safe, GTK reads it when it starts and every web
// process inherits it when launched.
void applyEngineEnvironment();

}  // namespace quorvin::shell::gtk
