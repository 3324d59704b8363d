/*
 * Checks the resource compiler's object through readObjectResources: which four resources it holds
 * and in what order, the icon image and icon group, the version block's fixed part and texts, and
 * the manifest text. objectResources rereads the object on every call and resourceData takes the
 * first resource of a type, so each test stands alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/resources/build_artifacts.h"
#include "tests/resources/byte_reader.h"
#include "tests/resources/file_bytes.h"
#include "tests/resources/resource_directory_reader.h"
#include "tests/resources/version_block_reader.h"

namespace quorvin::tests {
namespace {

constexpr std::uint32_t englishUnitedStates = 1033;

// The adjacent raw literals join into one line; the leading and trailing spaces belong to the
// expected text.
constexpr std::string_view expectedManifest =
    R"( <assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">  <dependency>  <dependentAssembly>)"
    R"(  <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"
    R"( processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*" />  </dependentAssembly>)"
    R"(  </dependency>  </assembly> )";

std::string asText(const std::vector<std::byte>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<Resource> objectResources() {
  // Fails with a message naming the missing object instead of a file read error.
  if (!std::filesystem::exists(artifacts::resourceObject))
    throw std::runtime_error(std::string(artifacts::resourceObject) +
                             " was not built: the build needs x86_64-w64-mingw32-windres (Debian package mingw-w64)");
  return readObjectResources(readFileBytes(artifacts::resourceObject));
}

std::vector<std::byte> resourceData(std::uint32_t type) {
  // Each call rereads and reparses the object; the first matching resource's data is moved out of
  // the temporary list.
  for (auto& resource : objectResources())
    if (resource.type == type) return std::move(resource.data);
  throw std::runtime_error("the resource object holds no resource of type " + std::to_string(type));
}

TEST(ResourceObject, HoldsFourResourcesInDirectoryOrder) {
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> found;
  for (const auto& resource : objectResources()) found.emplace_back(resource.type, resource.id, resource.language);
  // The types come in ascending number, the order the walker reports them in, each with a single
  // id and language.
  const decltype(found) expected{
      {resourceTypeIcon, 1, englishUnitedStates},
      {resourceTypeIconGroup, 32512, englishUnitedStates},
      {resourceTypeVersion, 1, englishUnitedStates},
      {resourceTypeManifest, 1, englishUnitedStates},
  };
  EXPECT_EQ(found, expected);
}

TEST(ResourceObject, IconIsTheIconImage) {
  EXPECT_EQ(resourceData(resourceTypeIcon), readFileBytes(artifacts::iconPng));
}

TEST(ResourceObject, IconGroupHasOneEntryForIcon1) {
  const auto group = resourceData(resourceTypeIconGroup);
  // A 6-byte header and one 14-byte entry: the icon file's 16-byte entry with its last field, a
  // 4-byte offset, replaced by a 2-byte icon id.
  ASSERT_EQ(group.size(), 6u + 14u);
  const ByteReader reader(group);
  struct Field {
    const char* name;
    std::uint32_t actual;
    std::uint32_t expected;
  };
  const Field fields[] = {
      {"reserved", reader.u16(0), 0},      {"type", reader.u16(2), 1},     {"count", reader.u16(4), 1},
      {"width", reader.u8(6), 32},         {"height", reader.u8(7), 32},   {"colour count", reader.u8(8), 0},
      {"entry reserved", reader.u8(9), 0}, {"planes", reader.u16(10), 1},  {"bit count", reader.u16(12), 32},
      {"size", reader.u32(14), 99},        {"icon id", reader.u16(18), 1},
  };
  for (const auto& field : fields) EXPECT_EQ(field.actual, field.expected) << field.name;
  // Ties the size field to the icon resource actually stored, not only to the number 99.
  EXPECT_EQ(reader.u32(14), resourceData(resourceTypeIcon).size()) << "the size field is the icon image's length";
}

TEST(ResourceObject, VersionFixedPartIsVersion1000OfAnApplication) {
  const auto root = readVersionBlock(resourceData(resourceTypeVersion));
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  EXPECT_FALSE(root.isText);
  // The fixed part is 13 four-byte fields, 52 bytes, read in turn at index × 4.
  ASSERT_EQ(root.value.size(), 52u);
  const ByteReader fixed(root.value);
  struct Field {
    const char* name;
    std::uint32_t expected;
  };
  const Field fields[] = {
      {"signature", 0xFEEF04BD},
      {"structure version", 0x00010000},
      {"file version high", 0x00010000},
      {"file version low", 0},
      {"product version high", 0x00010000},
      {"product version low", 0},
      {"file flags mask", 0x3F},
      {"file flags", 0},
      {"operating system", 0x00040004},
      {"file type", 1},
      {"file subtype", 0},
      {"file date high", 0},
      {"file date low", 0},
  };
  for (std::size_t index = 0; index < std::size(fields); ++index)
    EXPECT_EQ(fixed.u32(index * 4), fields[index].expected) << fields[index].name;
}

TEST(ResourceObject, VersionTextsAreOneNeutralUnicodeTableInOrder) {
  const auto root = readVersionBlock(resourceData(resourceTypeVersion));
  ASSERT_EQ(root.children.size(), 2u);
  const auto& stringFileInfo = root.children[0];
  const auto& varFileInfo = root.children[1];
  EXPECT_EQ(stringFileInfo.key, u"StringFileInfo");
  EXPECT_EQ(varFileInfo.key, u"VarFileInfo");

  ASSERT_EQ(stringFileInfo.children.size(), 1u);
  const auto& table = stringFileInfo.children[0];
  // The table's key and the Translation pair below carry the same language and code page.
  EXPECT_EQ(table.key, u"000004b0");
  std::vector<std::pair<std::u16string, std::u16string>> strings;
  for (const auto& entry : table.children) {
    // A string stored as binary is reported, and its text is still compared below.
    EXPECT_TRUE(entry.isText) << "string " << testing::PrintToString(entry.key);
    strings.emplace_back(entry.key, entry.text());
  }
  const decltype(strings) expected{
      {u"CompanyName", u"quorvin"}, {u"FileDescription", u"Quorvin"}, {u"FileVersion", u"1.0.0"},
      {u"ProductName", u"Quorvin"}, {u"ProductVersion", u"1.0.0"},
  };
  // Comparing the whole list checks the order and that no extra string is present.
  EXPECT_EQ(strings, expected);

  ASSERT_EQ(varFileInfo.children.size(), 1u);
  const auto& translation = varFileInfo.children[0];
  EXPECT_EQ(translation.key, u"Translation");
  EXPECT_FALSE(translation.isText);
  ASSERT_EQ(translation.value.size(), 4u);
  // Translation holds one language and code page pair as two 16-bit values.
  const ByteReader pair(translation.value);
  EXPECT_EQ(pair.u16(0), 0x0000) << "language";
  EXPECT_EQ(pair.u16(2), 0x04B0) << "code page";
}

TEST(ResourceObject, ManifestIsTheSourceTextByteForByte) {
  // Checking the resource and the source against the same text shows the compiler stores the
  // manifest unchanged, and catches an edited source file.
  EXPECT_EQ(asText(resourceData(resourceTypeManifest)), expectedManifest);
  EXPECT_EQ(asText(readFileBytes(artifacts::manifestSource)), expectedManifest)
      << "icons/quorvin.manifest must be one line with no line break at its end";
}

}  // namespace
}  // namespace quorvin::tests
