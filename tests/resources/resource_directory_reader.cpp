/*
 * Finds the resource directory in an x86-64 COFF object or a PE32+ image and flattens it into
 * Resource records. Both entry points locate a byte span through the section headers and hand it
 * to DirectoryWalker with the address its data entries count from; the walker reads the type, id
 * and language levels in directory order and copies each data block out. Every read goes through
 * ByteReader, so a bad offset throws std::out_of_range instead of reading outside the file.
 */
#include "tests/resources/resource_directory_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/resources/byte_reader.h"

namespace quorvin::tests {

namespace {

constexpr std::size_t coffFileHeaderSize = 20;
constexpr std::size_t sectionHeaderSize = 40;
// When the high bit of an entry's target is set, the rest is a subdirectory offset; otherwise the
// target is the offset of a data entry.
constexpr std::uint32_t subdirectoryFlag = 0x80000000;
// When the high bit of an entry's id is set, the entry is identified by a name rather than a
// number.
constexpr std::uint32_t namedEntryFlag = 0x80000000;

// name is a view into the file's bytes and is valid only while they are.
struct SectionHeader {
  std::string_view name;
  std::uint32_t virtualSize;
  std::uint32_t virtualAddress;
  std::uint32_t rawSize;
  std::uint32_t rawOffset;
};

std::vector<SectionHeader> sectionHeaders(const ByteReader& file, std::size_t fileHeader) {
  // The section count sits 2 bytes into the COFF file header and the optional header size 16 bytes
  // in; the section table follows both, so with a size of 0 it starts right after the 20-byte
  // header.
  const std::uint16_t count = file.u16(fileHeader + 2);
  const std::uint16_t optionalHeaderSize = file.u16(fileHeader + 16);
  const std::size_t table = fileHeader + coffFileHeaderSize + optionalHeaderSize;
  std::vector<SectionHeader> sections;
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t header = table + index * sectionHeaderSize;
    const auto nameBytes = file.slice(header, 8);
    std::string_view name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
    // A name filling all 8 bytes has no NUL; find then returns npos and the whole name is kept.
    name = name.substr(0, name.find('\0'));
    sections.push_back(
        {name, file.u32(header + 8), file.u32(header + 12), file.u32(header + 16), file.u32(header + 20)});
  }
  return sections;
}

// Walks the three levels of the directory: type, id, language. `directoryAddress` is the address
// that data entries count from: the section's start in an object (where the linker adds the
// section's address through relocations), the directory's relative virtual address in an image.
class DirectoryWalker {
 public:
  DirectoryWalker(std::span<const std::byte> directory, std::uint32_t directoryAddress)
      : directory_(directory), directoryAddress_(directoryAddress) {}

  std::vector<Resource> resources() const {
    std::vector<Resource> found;
    for (const auto& type : entries(0))
      for (const auto& id : entries(subdirectory(type)))
        for (const auto& language : entries(subdirectory(id)))
          found.push_back({type.id, id.id, language.id, data(language)});
    return found;
  }

 private:
  struct Entry {
    std::uint32_t id;
    std::uint32_t target;
  };

  // Each table is a 16-byte header, with named and numbered counts at 12 and 14, followed by
  // 8-byte entries of id and target; all offsets count from the start of the directory.
  std::vector<Entry> entries(std::size_t table) const {
    const std::uint16_t named = directory_.u16(table + 12);
    const std::uint16_t numbered = directory_.u16(table + 14);
    if (named != 0) throw std::runtime_error("the resource directory has a named entry");
    std::vector<Entry> list;
    for (std::size_t index = 0; index < numbered; ++index) {
      // Named entries precede numbered ones, so with none the numbered ones start right after the
      // header.
      const std::size_t entry = table + 16 + index * 8;
      const std::uint32_t id = directory_.u32(entry);
      if (id & namedEntryFlag) throw std::runtime_error("the resource directory has a named entry");
      list.push_back({id, directory_.u32(entry + 4)});
    }
    return list;
  }

  static std::size_t subdirectory(const Entry& entry) {
    if (!(entry.target & subdirectoryFlag))
      throw std::runtime_error("resource " + std::to_string(entry.id) + " has data where a subdirectory belongs");
    return entry.target & ~subdirectoryFlag;
  }

  std::vector<std::byte> data(const Entry& language) const {
    if (language.target & subdirectoryFlag)
      throw std::runtime_error("language " + std::to_string(language.id) + " has a subdirectory instead of data");
    const std::uint32_t address = directory_.u32(language.target);
    const std::uint32_t size = directory_.u32(language.target + 4);
    // The subtraction turns an address into an offset within the directory span: with the
    // directory at 0x5000, data at 0x5100 is read 0x100 bytes in.
    if (address < directoryAddress_) throw std::runtime_error("resource data lies before its directory");
    const auto bytes = directory_.slice(address - directoryAddress_, size);
    return {bytes.begin(), bytes.end()};
  }

  ByteReader directory_;
  std::uint32_t directoryAddress_;
};

}  // namespace

std::vector<Resource> readObjectResources(std::span<const std::byte> object) {
  const ByteReader file(object);
  if (file.u16(0) != 0x8664) throw std::runtime_error("not an x86-64 COFF object");
  for (const auto& section : sectionHeaders(file, 0))
    if (section.name == ".rsrc") return DirectoryWalker(file.slice(section.rawOffset, section.rawSize), 0).resources();
  throw std::runtime_error("the object has no .rsrc section");
}

std::vector<Resource> readImageResources(std::span<const std::byte> image) {
  const ByteReader file(image);
  if (file.u16(0) != 0x5A4D) throw std::runtime_error("no MZ header");
  // The offset of the PE header is stored at 0x3C in the MZ header.
  const std::size_t peHeader = file.u32(0x3C);
  if (file.u32(peHeader) != 0x00004550) throw std::runtime_error("no PE signature");
  const std::size_t fileHeader = peHeader + 4;
  const std::size_t optionalHeader = fileHeader + coffFileHeaderSize;
  if (file.u16(optionalHeader) != 0x20B) throw std::runtime_error("not a PE32+ image");
  // The data directories start 112 bytes into a PE32+ optional header, each 8 bytes of address and
  // size, so the resource entry's address sits at 128.
  constexpr std::size_t resourceDataDirectory = 112 + 2 * 8;  // entry 2 of the PE32+ data directories
  const std::uint32_t address = file.u32(optionalHeader + resourceDataDirectory);
  const std::uint32_t size = file.u32(optionalHeader + resourceDataDirectory + 4);
  if (size == 0) throw std::runtime_error("the image has no resource directory");
  for (const auto& section : sectionHeaders(file, fileHeader)) {
    // The larger of virtual and raw size decides whether the directory's address falls inside the
    // section; the raw size then decides whether its bytes are present in the file.
    const std::uint32_t extent = std::max(section.virtualSize, section.rawSize);
    if (address < section.virtualAddress || address - section.virtualAddress >= extent) continue;
    const std::uint32_t offset = address - section.virtualAddress;
    if (offset >= section.rawSize) throw std::runtime_error("the resource directory lies outside the file's data");
    // The span runs from the directory to the end of the section's raw data, so data placed after
    // the directory in the same section stays reachable.
    return DirectoryWalker(file.slice(section.rawOffset + offset, section.rawSize - offset), address).resources();
  }
  throw std::runtime_error("no section holds the resource directory");
}

}  // namespace quorvin::tests
