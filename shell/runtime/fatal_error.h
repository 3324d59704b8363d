#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace quorvin::shell {

// A failure that ends the thread it leaves, carrying the place where it was raised.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message, std::source_location where = std::source_location::current())
      : std::runtime_error(message), where_(where) {}

  const std::source_location& where() const noexcept { return where_; }

 private:
  std::source_location where_;
};

}  // namespace quorvin::shell
