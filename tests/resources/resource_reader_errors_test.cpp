/*
 * Feeds the readers input they must refuse and checks that each throws with its exact message: a
 * PNG read as an object and as an image, an empty object, and a version resource cut to its first
 * 100 bytes.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/resources/build_artifacts.h"
#include "tests/resources/file_bytes.h"
#include "tests/resources/resource_directory_reader.h"
#include "tests/resources/version_block_reader.h"

namespace quorvin::tests {
namespace {

// The readers must refuse what they cannot read, or a broken file could pass for an empty one.
TEST(ResourceReaders, RefuseMalformedInput) {
  const auto png = readFileBytes(artifacts::iconPng);
  std::vector<std::byte> truncatedVersion;
  for (const auto& resource : readObjectResources(readFileBytes(artifacts::resourceObject)))
    if (resource.type == resourceTypeVersion)
      truncatedVersion.assign(resource.data.begin(), resource.data.begin() + 100);
  // Ensures the object had a version resource, since otherwise the buffer stays empty.
  ASSERT_FALSE(truncatedVersion.empty());

  struct Case {
    const char* name;
    std::function<void()> read;
    std::string message;
  };
  const Case cases[] = {
      {"PNG read as an object", [&] { readObjectResources(png); }, "not an x86-64 COFF object"},
      {"PNG read as an image", [&] { readImageResources(png); }, "no MZ header"},
      {"empty object", [] { readObjectResources({}); }, "read of 2 bytes at 0 past the end of 0 bytes"},
      {"truncated version block", [&] { readVersionBlock(truncatedVersion); }, "version node at 0 overruns its parent"},
  };
  for (const auto& c : cases) {
    // A read that returns normally counts as a failure; std::out_of_range from ByteReader is
    // caught as std::exception as well.
    try {
      c.read();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorvin::tests
