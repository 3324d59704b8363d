/*
 * Parses a version resource as a tree of nodes. Each node's header gives its total length, its
 * value length and its type, and is followed by a NUL-terminated UTF-16 key, a value and then
 * children, each starting on a 32-bit boundary. parseNode recurses into the children until the
 * node's own length is used up. readVersionBlock starts it at offset zero with the whole block as
 * the limit. The key, the value and each child are checked against the node's end before they are
 * read, so a length that overruns throws std::runtime_error.
 */
#include "tests/resources/version_block_reader.h"

#include <stdexcept>
#include <utility>

#include "tests/resources/byte_reader.h"

namespace quorvin::tests {

namespace {

// Every key, value and child starts on a 32-bit boundary of the resource.
constexpr std::size_t alignedTo32Bits(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// The parsed node and the offset just past its last byte, before padding, so that the caller can
// align to the next sibling.
struct ParsedNode {
  VersionNode node;
  std::size_t end;
};

// limit is the parent's end; the header's length must fit inside it and cover at least the 6
// header bytes.
ParsedNode parseNode(const ByteReader& block, std::size_t start, std::size_t limit) {
  const std::uint16_t length = block.u16(start);
  const std::uint16_t valueLength = block.u16(start + 2);
  const std::uint16_t type = block.u16(start + 4);
  const std::size_t end = start + length;
  const std::string where = "version node at " + std::to_string(start);
  if (length < 6 || end > limit) throw std::runtime_error(where + " overruns its parent");
  if (type > 1) throw std::runtime_error(where + " has type " + std::to_string(type));

  // Type 1 marks a text value and type 0 a binary one; any larger type was rejected above.
  VersionNode node{.key = {}, .isText = type == 1, .value = {}, .children = {}};
  std::size_t position = start + 6;
  for (;;) {
    if (position + 2 > end) throw std::runtime_error("the key of " + where + " overruns it");
    const auto unit = static_cast<char16_t>(block.u16(position));
    position += 2;
    if (unit == u'\0') break;
    node.key.push_back(unit);
  }
  position = alignedTo32Bits(position);

  // For text, valueLength counts UTF-16 units, so 5 means 10 bytes; for binary it counts bytes.
  const std::size_t valueSize = node.isText ? std::size_t{valueLength} * 2 : valueLength;
  if (valueSize > 0) {
    if (position + valueSize > end) throw std::runtime_error("the value of " + where + " overruns it");
    const auto value = block.slice(position, valueSize);
    node.value.assign(value.begin(), value.end());
    position = alignedTo32Bits(position + valueSize);
  }
  // The bytes left before end are children, each bounded by this node's end. Padding moves to the
  // next 32-bit boundary, so a child ending at 0x2A puts the next one at 0x2C.
  while (position < end) {
    auto child = parseNode(block, position, end);
    node.children.push_back(std::move(child.node));
    position = alignedTo32Bits(child.end);
  }
  return {std::move(node), end};
}

}  // namespace

// Reads two bytes at a time and stops at the first NUL or before a trailing odd byte.
std::u16string VersionNode::text() const {
  const ByteReader reader(value);
  std::u16string units;
  for (std::size_t offset = 0; offset + 1 < value.size(); offset += 2) {
    const auto unit = static_cast<char16_t>(reader.u16(offset));
    if (unit == u'\0') break;
    units.push_back(unit);
  }
  return units;
}

VersionNode readVersionBlock(std::span<const std::byte> block) {
  return parseNode(ByteReader(block), 0, block.size()).node;
}

}  // namespace quorvin::tests
