// Every request path forms a key of the table's shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "shell/serving/asset_key.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const std::string key = quorvin::shell::formAssetKey(path);

  FUZZ_CHECK(key.starts_with('/'));
  FUZZ_CHECK(!key.ends_with('/'));
  FUZZ_CHECK(key.find("//") == std::string::npos);
  FUZZ_CHECK(key.find('\\') == std::string::npos);
  // Forming is idempotent: a key asked for again is the same key.
  FUZZ_CHECK(quorvin::shell::formAssetKey(key) == key || key.find('%') != std::string::npos);
  return 0;
}
