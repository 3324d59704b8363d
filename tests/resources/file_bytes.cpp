/*
 * Loads a whole file into memory for byte-level checks.
 */
#include "tests/resources/file_bytes.h"

#include <fstream>
#include <stdexcept>

namespace quorvin::tests {

std::vector<std::byte> readFileBytes(const std::filesystem::path& path) {
  // Opening at the end makes tellg report the file's size, so the buffer is sized once before
  // seeking back to read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::byte> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

}  // namespace quorvin::tests
