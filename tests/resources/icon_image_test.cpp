/*
 * Checks the generated PNG icon image at three levels: its raw chunk layout with every CRC
 * recomputed through zlib, the header fields and uncompressed scanlines, and the pixels as libpng
 * decodes them. chunksOf splits the file into chunks for the layout, header and scanline tests,
 * and the 32-pixel side is shared by all four tests.
 */
#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/resources/build_artifacts.h"
#include "tests/resources/byte_reader.h"
#include "tests/resources/file_bytes.h"

namespace quorvin::tests {
namespace {

// Width and height of the icon in pixels.
constexpr std::size_t side = 32;

struct Chunk {
  std::string type;
  std::vector<std::byte> data;
};

// PNG lengths and CRCs are big-endian, unlike ByteReader's fields, so bytes 00 00 00 0D give 13;
// the read is still bounds-checked through ByteReader.
std::uint32_t bigEndian32(std::span<const std::byte> bytes, std::size_t offset) {
  const auto field = ByteReader(bytes).slice(offset, 4);
  std::uint32_t value = 0;
  for (auto byte : field) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

// The chunks after the signature, each with its CRC checked.
std::vector<Chunk> chunksOf(std::span<const std::byte> png) {
  const ByteReader reader(png);
  std::vector<Chunk> chunks;
  // Starts past the 8-byte signature; each chunk is a 4-byte length, a 4-byte type, the data and a
  // 4-byte CRC, so the step is 12 plus the length, e.g. 12 for an empty IEND. A truncated chunk
  // throws from the bounds check.
  for (std::size_t offset = 8; offset < png.size();) {
    const std::uint32_t length = bigEndian32(png, offset);
    const auto typeAndData = reader.slice(offset + 4, 4 + std::size_t{length});
    // The CRC covers the type and the data but not the length field.
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()));
    std::string type(reinterpret_cast<const char*>(typeAndData.data()), 4);
    // A CRC mismatch is recorded without stopping, so the remaining chunks are still listed.
    EXPECT_EQ(bigEndian32(png, offset + 8 + length), crc) << "CRC of chunk " << type;
    chunks.push_back({type, {typeAndData.begin() + 4, typeAndData.end()}});
    offset += 12 + std::size_t{length};
  }
  return chunks;
}

TEST(IconImage, Is99BytesOfExactlyHeaderDataAndEnd) {
  const auto png = readFileBytes(artifacts::iconPng);
  EXPECT_EQ(png.size(), 99u);
  std::vector<std::string> types;
  for (const auto& chunk : chunksOf(png)) types.push_back(chunk.type);
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(IconImage, HeaderIs32By32TruecolourWithoutInterlace) {
  const auto chunks = chunksOf(readFileBytes(artifacts::iconPng));
  ASSERT_FALSE(chunks.empty());
  const auto& header = chunks.front().data;
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(bigEndian32(header, 0), side) << "width";
  EXPECT_EQ(bigEndian32(header, 4), side) << "height";
  const std::vector<int> rest{static_cast<int>(header[8]), static_cast<int>(header[9]), static_cast<int>(header[10]),
                              static_cast<int>(header[11]), static_cast<int>(header[12])};
  // bit depth, colour type, compression, filter method, interlace
  EXPECT_EQ(rest, (std::vector<int>{8, 2, 0, 0, 0}));
}

TEST(IconImage, RowsAreUnfilteredBeforeCompression) {
  const auto chunks = chunksOf(readFileBytes(artifacts::iconPng));
  ASSERT_EQ(chunks.size(), 3u);
  const auto& stream = chunks[1].data;
  // Each scanline is one filter-type byte followed by 32 pixels of 3 bytes: 97 bytes, or 3104 for
  // all 32 rows.
  constexpr std::size_t rowSize = 1 + side * 3;
  std::vector<std::byte> rows(side * rowSize + 1);  // one spare byte shows a stream that is too long
  uLongf size = rows.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                       stream.size()),
            Z_OK);
  // uncompress sets size to the bytes it wrote, so a stream that decompresses to more than 3104
  // bytes shows up as a larger size here or as a failed uncompress above.
  ASSERT_EQ(size, 3104u);
  for (std::size_t row = 0; row < side; ++row)
    EXPECT_EQ(rows[row * rowSize], std::byte{0}) << "filter type of row " << row;
}

TEST(IconImage, DecodesTo1024OpaqueLightBluePixels) {
  const auto png = readFileBytes(artifacts::iconPng);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Frees libpng's state if an assertion leaves before the read finishes; a no-op after it.
  const std::unique_ptr<png_image, decltype(&png_image_free)> readState(&image, &png_image_free);
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, side);
  EXPECT_EQ(image.height, side);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "the file's own format: no alpha, no palette";

  // Asks for the file's own format back, so the buffer is 32 × 32 × 3 = 3072 bytes and no
  // conversion is applied.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use the packed stride of 96 bytes per row; no background colour
  // is passed since the file has no alpha.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(image.warning_or_error, 0u) << image.message;
  ASSERT_EQ(pixels.size(), 1024u * 3);
  // ASSERT stops at the first wrong pixel, so a bad image gives one message instead of up to 1024.
  for (std::size_t pixel = 0; pixel < 1024; ++pixel) {
    const std::vector<int> colour{pixels[pixel * 3], pixels[pixel * 3 + 1], pixels[pixel * 3 + 2]};
    ASSERT_EQ(colour, (std::vector<int>{100, 180, 220})) << "pixel " << pixel;
  }
}

}  // namespace
}  // namespace quorvin::tests
