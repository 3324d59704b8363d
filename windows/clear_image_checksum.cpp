// Sets the checksum field of a PE image to 0. GNU ld always computes it, and the executable is
// specified to leave it unset.
//
//   quorvin_clear_image_checksum IMAGE.exe

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// The DOS header field at this offset holds the file offset of the PE signature.
constexpr std::streamoff peHeaderPointerOffset = 0x3C;
// The COFF file header follows the 4-byte PE signature, and the optional header follows it.
constexpr std::streamoff fileHeaderSize = 20;
constexpr std::streamoff checksumOffsetInOptionalHeader = 64;  // the same in PE32 and PE32+

// Reads `size` bytes, at most four, least significant first; for example, bytes 4D 5A give 0x5A4D.
// Throws if the file ends before them.
std::uint32_t readLittleEndian(std::fstream& image, std::streamoff offset, int size) {
  std::array<unsigned char, 4> bytes{};
  image.seekg(offset);
  image.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!image) throw std::runtime_error("the file ends inside its headers");
  std::uint32_t value = 0;
  for (int index = size - 1; index >= 0; --index) value = value << 8 | bytes[static_cast<std::size_t>(index)];
  return value;
}

void clearChecksum(const std::string& path) {
  std::fstream image(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!image) throw std::runtime_error("cannot open the file");
  if (readLittleEndian(image, 0, 2) != 0x5A4D) throw std::runtime_error("no MZ header");
  const std::streamoff peHeader = readLittleEndian(image, peHeaderPointerOffset, 4);
  // The four bytes "PE\0\0", read little-endian.
  if (readLittleEndian(image, peHeader, 4) != 0x00004550) throw std::runtime_error("no PE signature");
  const std::streamoff optionalHeader = peHeader + 4 + fileHeaderSize;
  const std::uint32_t magic = readLittleEndian(image, optionalHeader, 2);
  // 0x10B marks PE32 and 0x20B PE32+; in both the checksum sits 64 bytes into the optional header.
  if (magic != 0x10B && magic != 0x20B) throw std::runtime_error("unknown optional header magic");
  image.seekp(optionalHeader + checksumOffsetInOptionalHeader);
  // Overwrites only these four bytes in place; the flush makes a failed write show up as an error.
  image.write("\0\0\0\0", 4);
  if (!image.flush()) throw std::runtime_error("cannot write the checksum field");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorvin_clear_image_checksum IMAGE.exe\n";
    return 2;
  }
  try {
    clearChecksum(argv[1]);
  } catch (const std::exception& failure) {
    // Failures exit with 1, while a wrong argument count exits with 2.
    std::cerr << "quorvin_clear_image_checksum: " << argv[1] << ": " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
