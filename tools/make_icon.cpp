// Writes the executable's icon: a 32 x 32 PNG filled with the window icon's colour, and the
// .ico file that wraps it for the resource compiler.
//
//   quorvin_make_icon ICON.png ICON.ico

#include "context/icon_colour.h"

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t iconSide = 32;
constexpr std::size_t bytesPerPixel = 3;  // red, green, blue: the icon is opaque, so no alpha

constexpr std::array<std::uint8_t, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

using Bytes = std::vector<std::byte>;

void appendByte(Bytes& out, std::uint8_t value) { out.push_back(static_cast<std::byte>(value)); }

void appendBigEndian32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) appendByte(out, static_cast<std::uint8_t>(value >> shift));
}

void appendLittleEndian16(Bytes& out, std::uint16_t value) {
  appendByte(out, static_cast<std::uint8_t>(value));
  appendByte(out, static_cast<std::uint8_t>(value >> 8));
}

void appendLittleEndian32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) appendByte(out, static_cast<std::uint8_t>(value >> shift));
}

void appendBytes(Bytes& out, std::span<const std::byte> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

const Bytef* asZlibBytes(std::span<const std::byte> bytes) { return reinterpret_cast<const Bytef*>(bytes.data()); }

// Length, type, data, and a CRC over type and data.
void appendChunk(Bytes& png, std::string_view type, std::span<const std::byte> data) {
  appendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
  Bytes typeAndData;
  for (char letter : type) appendByte(typeAndData, static_cast<std::uint8_t>(letter));
  appendBytes(typeAndData, data);
  appendBytes(png, typeAndData);
  const uLong crc = crc32(0, asZlibBytes(typeAndData), static_cast<uInt>(typeAndData.size()));
  appendBigEndian32(png, static_cast<std::uint32_t>(crc));
}

Bytes scanlines() {
  constexpr auto colour = quorvin::context::defaultWindowIconColour;
  Bytes rows;
  rows.reserve(iconSide * (1 + iconSide * bytesPerPixel));
  for (std::uint32_t row = 0; row < iconSide; ++row) {
    appendByte(rows, 0);  // filter type: none
    for (std::uint32_t column = 0; column < iconSide; ++column) {
      appendByte(rows, colour.red);
      appendByte(rows, colour.green);
      appendByte(rows, colour.blue);
    }
  }
  return rows;
}

Bytes deflate(std::span<const std::byte> raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes stream(size);
  if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size, asZlibBytes(raw), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib compression of the icon rows failed");
  stream.resize(size);
  return stream;
}

Bytes iconPng() {
  Bytes header;
  appendBigEndian32(header, iconSide);
  appendBigEndian32(header, iconSide);
  appendByte(header, 8);  // bit depth
  appendByte(header, 2);  // colour type: truecolour
  appendByte(header, 0);  // compression method
  appendByte(header, 0);  // filter method
  appendByte(header, 0);  // interlace: none

  Bytes png;
  for (std::uint8_t signatureByte : pngSignature) appendByte(png, signatureByte);
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", deflate(scanlines()));
  appendChunk(png, "IEND", {});
  return png;
}

// An icon directory with one entry that holds the PNG as it is.
Bytes iconFile(std::span<const std::byte> png) {
  constexpr std::uint32_t directorySize = 6 + 16;
  Bytes ico;
  appendLittleEndian16(ico, 0);  // reserved
  appendLittleEndian16(ico, 1);  // type: icon
  appendLittleEndian16(ico, 1);  // count
  appendByte(ico, iconSide);
  appendByte(ico, iconSide);
  appendByte(ico, 0);             // colour count: not a palette image
  appendByte(ico, 0);             // reserved
  appendLittleEndian16(ico, 1);   // planes
  appendLittleEndian16(ico, 32);  // bit count
  appendLittleEndian32(ico, static_cast<std::uint32_t>(png.size()));
  appendLittleEndian32(ico, directorySize);
  appendBytes(ico, png);
  return ico;
}

void writeFile(const std::string& path, std::span<const std::byte> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorvin_make_icon ICON.png ICON.ico\n";
    return 2;
  }
  try {
    const Bytes png = iconPng();
    writeFile(argv[1], png);
    writeFile(argv[2], iconFile(png));
  } catch (const std::exception& failure) {
    std::cerr << "quorvin_make_icon: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
