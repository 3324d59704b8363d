/*
 * Checks AssetTable against the page files on disk under QUORVIN_FRONTEND_DIR. Each key must
 * decompress to its file byte for byte, and only exact keys match. Each get yields a new buffer,
 * and damaged streams yield nothing. Script hashes are quoted SHA-256 sources of the scripts with
 * carriage returns removed, global ones before page-specific ones.
 */
#include "context/asset_table.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace quorvin::context {
namespace {

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string, which
// the first test asserts against.
std::string pageFile(std::string_view name) {
  std::ifstream in(std::string(QUORVIN_FRONTEND_DIR) + "/" + std::string(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Views the bytes as chars, so the comparison with the file text is exact, including any NUL or CR
// bytes.
std::string text(const std::vector<std::byte>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The 32-byte digest is 44 base64 characters, so with "'sha256-" and the closing quote the text
// has 8 + 44 + 1 = 53 characters. That is the length checked below.
std::string sha256Source(const std::string& content) {
  g_autoptr(GChecksum) checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(content.data()), static_cast<gssize>(content.size()));
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_autofree gchar* base64 = g_base64_encode(digest, length);
  return std::string("'sha256-") + base64 + "'";
}

std::string withoutCarriageReturns(std::string content) {
  std::erase(content, '\r');
  return content;
}

const char* const pageFiles[] = {"index.html", "style.css", "texts.js", "script.js"};

TEST(AssetTable, EveryKeyGivesItsFileByteForByte) {
  const auto table = AssetTable::embedded();
  for (const char* name : pageFiles) {
    const auto file = pageFile(name);
    ASSERT_FALSE(file.empty()) << name;
    const auto asset = table.get(std::string("/") + name);
    ASSERT_TRUE(asset.has_value()) << name;
    EXPECT_EQ(text(*asset), file) << name;
    // Together with the equality above, this means the file on disk itself has no final newline.
    EXPECT_FALSE(text(*asset).ends_with('\n')) << name;
  }
}

TEST(AssetTable, OnlyExactKeysMatch) {
  const auto table = AssetTable::embedded();
  for (std::string_view key : {"index.html", "/index.html/", "", "/Index.html", "/index.htm", "/texts.js "})
    EXPECT_FALSE(table.get(key).has_value()) << key;
  // A 12-byte view keeps the NUL after the name, so the key differs from "/index.html" only by a
  // trailing NUL and must still not match.
  EXPECT_FALSE(table.get(std::string_view("/index.html\0", 12)).has_value());
}

TEST(AssetTable, TwoGetsGiveTwoBuffers) {
  const auto table = AssetTable::embedded();
  auto first = table.get("/style.css");
  auto second = table.get("/style.css");
  ASSERT_TRUE(first && second);
  // Different data pointers with equal contents show that each get decompresses into its own
  // vector.
  EXPECT_NE(first->data(), second->data());
  EXPECT_EQ(*first, *second);
}

TEST(AssetTable, IterateGivesTheFourCompressedStreams) {
  const auto table = AssetTable::embedded();
  const auto entries = table.entries();
  ASSERT_EQ(entries.size(), 4u);
  std::set<std::string_view> keys;
  for (const auto& entry : entries) {
    keys.insert(entry.key);
    ASSERT_FALSE(entry.stored.empty());
    EXPECT_EQ(entry.stored.front(), std::byte{0x1B}) << entry.key;  // a 22-bit window
    const auto file = pageFile(entry.key.substr(1));
    // Every stored stream must be shorter than its file, so the table holds compressed data, not
    // the raw files.
    EXPECT_LT(entry.stored.size(), file.size()) << entry.key;
  }
  EXPECT_EQ(keys, (std::set<std::string_view>{"/index.html", "/style.css", "/texts.js", "/script.js"}));
}

TEST(AssetTable, DamagedStreamsGiveNothing) {
  const auto original = AssetTable::embedded().entries();
  // The damaged variants below are built from this one stream of a real asset.
  const auto stream = std::ranges::find(original, std::string_view("/texts.js"), &shell::AssetEntry::key)->stored;

  std::vector<std::byte> withTrailingBytes(stream.begin(), stream.end());
  withTrailingBytes.push_back(std::byte{0});
  std::vector<std::byte> garbage(64, std::byte{0xFF});
  std::vector<std::byte> corrupted(stream.begin(), stream.end());
  corrupted[0] = std::byte{0xFF};  // an invalid window size

  const struct {
    const char* name;
    std::span<const std::byte> bytes;
  } cases[] = {
      {"truncated to half", stream.first(stream.size() / 2)},
      {"cut by one byte", stream.first(stream.size() - 1)},
      {"empty", {}},
      {"trailing bytes", withTrailingBytes},
      {"garbage", garbage},
      {"invalid header", corrupted},
  };
  for (const auto& c : cases) {
    // Each case builds a one-entry table with no hashes, so get reaches the decoder with only the
    // damaged bytes. A stream that is cut short, empty, padded, random or badly headed must give
    // nullopt, never partial data.
    const shell::AssetEntry entry[] = {{"/texts.js", c.bytes}};
    const AssetTable table(entry, {});
    EXPECT_FALSE(table.get("/texts.js").has_value()) << c.name;
  }
}

TEST(AssetTable, ScriptHashesAreThoseOfTheScriptsWithLineFeeds) {
  const auto table = AssetTable::embedded();
  // The embedded table has only global hashes, so any page, even an unknown or empty one, gets the
  // same two: script.js first, then texts.js.
  for (std::string_view page : {"/index.html", "/other.html", ""}) {
    const auto hashes = table.scriptHashes(page);
    ASSERT_EQ(hashes.size(), 2u) << page;
    EXPECT_EQ(hashes[0].text, sha256Source(withoutCarriageReturns(pageFile("script.js"))));
    EXPECT_EQ(hashes[1].text, sha256Source(withoutCarriageReturns(pageFile("texts.js"))));
    for (const auto& hash : hashes) {
      EXPECT_EQ(hash.kind, shell::SourceHashKind::script);
      EXPECT_EQ(hash.text.size(), 53u);
      EXPECT_TRUE(hash.text.starts_with("'sha256-"));
      EXPECT_TRUE(hash.text.ends_with("'"));
    }
    // Hashing the file as read must give a different value. This shows the files on disk contain
    // carriage returns, and that the table hashed the text without them.
    EXPECT_NE(hashes[0].text, sha256Source(pageFile("script.js"))) << "hashed with CR LF";
    EXPECT_NE(hashes[1].text, sha256Source(pageFile("texts.js"))) << "hashed with CR LF";
  }
}

TEST(AssetTable, PageHashesFollowTheGlobalOnes) {
  const shell::SourceHash global[] = {{shell::SourceHashKind::script, "'sha256-a'"}};
  const shell::SourceHash own[] = {{shell::SourceHashKind::style, "'sha256-b'"}};
  const PageHashes pages[] = {{"/about.html", own}};
  // Trace: "/about.html" gets the one global hash, then its own, two in all. "/index.html" has no
  // page entry, so it gets only the global one.
  const AssetTable table({}, global, pages);
  const auto about = table.scriptHashes("/about.html");
  ASSERT_EQ(about.size(), 2u);
  EXPECT_EQ(about[0].text, "'sha256-a'");
  EXPECT_EQ(about[1].text, "'sha256-b'");
  EXPECT_EQ(table.scriptHashes("/index.html").size(), 1u);
}

}  // namespace
}  // namespace quorvin::context
