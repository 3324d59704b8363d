#pragma once

#include <filesystem>
#include <string>

namespace quorvin::tests {

// "secret.txt" with a text of its own, in a fresh directory for the shell to run in and beside
// the test program: files that a request must never reach. Removed with this object.
class SecretFiles {
 public:
  SecretFiles();
  ~SecretFiles();
  SecretFiles(const SecretFiles&) = delete;
  SecretFiles& operator=(const SecretFiles&) = delete;

  const std::string& text() const noexcept { return text_; }
  const std::filesystem::path& workingDirectory() const noexcept { return workingDirectory_; }
  const std::filesystem::path& programDirectory() const noexcept { return programDirectory_; }

 private:
  std::string text_;
  std::filesystem::path workingDirectory_;
  std::filesystem::path programDirectory_;
};

}  // namespace quorvin::tests
