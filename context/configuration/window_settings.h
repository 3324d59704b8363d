#pragma once
// PLACEHOLDER: the configuration helper replaces this file with all window settings.

#include <optional>
#include <string>

namespace quorvin::context {

struct WindowSettings {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";
  double width = 800;
  double height = 600;
  std::optional<double> minWidth;
  std::optional<double> minHeight;
  std::string title;
};

}  // namespace quorvin::context
