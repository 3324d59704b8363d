/*
 * Checks the linked test image through objdump's header report and against the resource object:
 * the 64-bit PE32+ format, fixed header settings, the characteristic flags, the presence of base
 * relocations, and resource-for-resource equality. Every test runs objdump anew through
 * imageReport.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/resources/build_artifacts.h"
#include "tests/resources/file_bytes.h"
#include "tests/resources/image_header_report.h"
#include "tests/resources/resource_directory_reader.h"

namespace quorvin::tests {
namespace {

ImageHeaderReport imageReport() {
  // Checking for the image first gives a message naming it instead of objdump's exit status.
  if (!std::filesystem::exists(artifacts::resourceImage))
    throw std::runtime_error(std::string(artifacts::resourceImage) + " was not linked");
  return readImageHeaderReport(artifacts::mingwObjdump, artifacts::resourceImage);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::ranges::find(list, item) != list.end();
}

TEST(ResourceImage, IsA64BitWindowsImage) {
  const auto report = imageReport();
  EXPECT_EQ(report.fileFormat, "pei-x86-64");
  // Values are compared as objdump prints them, including the tab and the parenthesised name.
  EXPECT_EQ(report.fields.at("Magic"), "020b\t(PE32+)");
}

TEST(ResourceImage, HeaderFieldsHaveTheirSettings) {
  const auto report = imageReport();
  struct Setting {
    const char* field;
    const char* value;
  };
  const Setting settings[] = {
      {"Subsystem", "00000002\t(Windows GUI)"},
      {"MajorOSystemVersion", "6"},
      {"MinorOSystemVersion", "0"},
      {"MajorSubsystemVersion", "6"},
      {"MinorSubsystemVersion", "0"},
      {"SizeOfStackReserve", "0000000000100000"},
      {"SizeOfStackCommit", "0000000000001000"},
      {"SizeOfHeapReserve", "0000000000100000"},
      {"SizeOfHeapCommit", "0000000000001000"},
      {"DllCharacteristics", "00008160"},
      {"ImageBase", "0000000140000000"},
      {"CheckSum", "00000000"},
  };
  for (const auto& setting : settings) {
    const auto field = report.fields.find(setting.field);
    // ASSERT ends the test here because the iterator is dereferenced below.
    ASSERT_NE(field, report.fields.end()) << setting.field << " is missing from objdump's report";
    EXPECT_EQ(field->second, setting.value) << setting.field;
  }
}

TEST(ResourceImage, CharacteristicsAllowLargeAddressesAndRelocation) {
  const auto report = imageReport();
  EXPECT_TRUE(contains(report.characteristics, "executable"));
  EXPECT_TRUE(contains(report.characteristics, "large address aware"));
  EXPECT_FALSE(contains(report.characteristics, "relocations stripped"));
  EXPECT_FALSE(contains(report.characteristics, "DLL"));

  // Compared as a whole list, so order matters and any extra flag fails the test.
  const std::vector<std::string> expectedDllFlags{"HIGH_ENTROPY_VA", "DYNAMIC_BASE", "NX_COMPAT",
                                                  "TERMINAL_SERVICE_AWARE"};
  EXPECT_EQ(report.dllCharacteristics, expectedDllFlags) << "no control-flow guard, no forced integrity check";
}

TEST(ResourceImage, KeepsItsBaseRelocations) {
  const auto report = imageReport();
  const auto entry = report.fields.find("Entry 5");
  ASSERT_NE(entry, report.fields.end());
  // The value reads "<address> <size> <name>"; the stream takes the first two whitespace-separated
  // words, and std::stoul in base 16 throws on a size that is not hex.
  std::istringstream directory(entry->second);
  std::string address, size;
  directory >> address >> size;
  EXPECT_NE(std::stoul(size, nullptr, 16), 0u) << "base relocation directory: " << entry->second;
  // A nonzero directory size alone does not show that objdump found the relocations, so the
  // report's relocation section is checked too.
  EXPECT_NE(report.text.find("PE File Base Relocations"), std::string::npos);
}

TEST(ResourceImage, CarriesTheResourcesOfTheResourceObject) {
  imageReport();  // names a missing tool or image first
  const auto inImage = readImageResources(readFileBytes(artifacts::resourceImage));
  const auto inObject = readObjectResources(readFileBytes(artifacts::resourceObject));
  // Resources are compared pairwise in directory order; equality covers type, id, language and
  // every data byte.
  ASSERT_EQ(inImage.size(), inObject.size());
  for (std::size_t index = 0; index < inImage.size(); ++index)
    EXPECT_TRUE(inImage[index] == inObject[index])
        << "resource type " << inObject[index].type << " id " << inObject[index].id;
}

}  // namespace
}  // namespace quorvin::tests
