/*
 * Checks the icon file byte by byte: a 6-byte header, one 16-byte directory entry for a 32-by-32,
 * 32-bit image, and the PNG icon image stored whole at offset 22. It also checks that the
 * committed copy equals the generated one.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/resources/build_artifacts.h"
#include "tests/resources/byte_reader.h"
#include "tests/resources/file_bytes.h"

namespace quorvin::tests {
namespace {

TEST(IconFile, HoldsTheIconImageAsItsOneEntry) {
  const auto ico = readFileBytes(artifacts::iconIco);
  const auto png = readFileBytes(artifacts::iconPng);
  const ByteReader reader(ico);

  struct Field {
    const char* name;
    std::uint32_t actual;
    std::uint32_t expected;
  };
  const Field fields[] = {
      {"reserved", reader.u16(0), 0},      {"type", reader.u16(2), 1},
      {"count", reader.u16(4), 1},         {"width", reader.u8(6), 32},
      {"height", reader.u8(7), 32},        {"colour count", reader.u8(8), 0},
      {"entry reserved", reader.u8(9), 0}, {"planes", reader.u16(10), 1},
      {"bit count", reader.u16(12), 32},   {"size", reader.u32(14), static_cast<std::uint32_t>(png.size())},
      {"offset", reader.u32(18), 22},
  };
  // EXPECT rather than ASSERT, so every wrong field is reported, each tagged with its name.
  for (const auto& field : fields) EXPECT_EQ(field.actual, field.expected) << field.name;

  // Slicing from 22 to the end, not by the entry's size field, also catches bytes trailing the
  // image.
  const auto image = reader.slice(22, ico.size() - 22);
  EXPECT_EQ(std::vector<std::byte>(image.begin(), image.end()), png)
      << "the entry's bytes are the icon image, and nothing follows";
}

TEST(IconFile, CommittedCopyMatchesTheGeneratedOne) {
  EXPECT_EQ(readFileBytes(artifacts::committedIconIco), readFileBytes(artifacts::iconIco))
      << "icons/icon.ico is out of date: copy " << artifacts::iconIco << " over it";
}

}  // namespace
}  // namespace quorvin::tests
