/*
 * Wraps a borrowed span and reads little-endian integers and sub-spans at given offsets, throwing
 * std::out_of_range rather than reading past the end. The reader owns nothing, so the bytes must
 * outlive it and every span it hands out.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace quorvin::tests {

// Bounds-checked reads of little-endian fields, the byte order of PE, COFF and resource data.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::span<const std::byte> bytes() const { return bytes_; }

  std::span<const std::byte> slice(std::size_t offset, std::size_t size) const {
    // Comparing size with the room left after offset, rather than offset + size with the total,
    // cannot wrap around; reading 2 bytes at 0 from an empty span throws "read of 2 bytes at 0
    // past the end of 0 bytes".
    if (offset > bytes_.size() || size > bytes_.size() - offset)
      throw std::out_of_range("read of " + std::to_string(size) + " bytes at " + std::to_string(offset) +
                              " past the end of " + std::to_string(bytes_.size()) + " bytes");
    return bytes_.subspan(offset, size);
  }

  std::uint8_t u8(std::size_t offset) const { return static_cast<std::uint8_t>(slice(offset, 1)[0]); }
  std::uint16_t u16(std::size_t offset) const { return static_cast<std::uint16_t>(littleEndian(offset, 2)); }
  std::uint32_t u32(std::size_t offset) const { return static_cast<std::uint32_t>(littleEndian(offset, 4)); }

 private:
  std::uint64_t littleEndian(std::size_t offset, std::size_t size) const {
    std::uint64_t value = 0;
    const auto field = slice(offset, size);
    // Walks from the last byte down so the first byte ends up lowest: bytes 34 12 give 0x1234.
    for (std::size_t index = size; index-- > 0;) value = value << 8 | static_cast<std::uint8_t>(field[index]);
    return value;
  }

  std::span<const std::byte> bytes_;
};

}  // namespace quorvin::tests
