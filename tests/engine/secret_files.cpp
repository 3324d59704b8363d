/*
 * Writes secret.txt with the same text, which includes a random number, into a new temporary
 * directory and beside the running executable, found through /proc/self/exe, and deletes both when
 * the object is destroyed.
 */
#include "tests/engine/secret_files.h"

#include <glib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace quorvin::tests {
namespace {

// A failed open or write leaves the stream failed, and the throw then stops the constructor.
void writeSecret(const std::filesystem::path& directory, const std::string& text) {
  std::ofstream file(directory / "secret.txt", std::ios::binary);
  file << text;
  if (!file) throw std::runtime_error("cannot write " + (directory / "secret.txt").string());
}

}  // namespace

SecretFiles::SecretFiles()
    : text_("quorvin secret " + std::to_string(g_random_int()) + "\n"),
      programDirectory_(std::filesystem::read_symlink("/proc/self/exe").parent_path()) {
  g_autoptr(GError) error = nullptr;
  g_autofree char* directory = g_dir_make_tmp("quorvin-engine-XXXXXX", &error);
  if (!directory) throw std::runtime_error(std::string("cannot make a working directory: ") + error->message);
  workingDirectory_ = directory;
  writeSecret(workingDirectory_, text_);
  writeSecret(programDirectory_, text_);
}

// The error_code overloads keep the destructor from throwing when a file or directory is already
// gone.
SecretFiles::~SecretFiles() {
  std::error_code ignored;
  std::filesystem::remove_all(workingDirectory_, ignored);
  std::filesystem::remove(programDirectory_ / "secret.txt", ignored);
}

}  // namespace quorvin::tests
