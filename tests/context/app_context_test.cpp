/*
 * Checks the AppContext built from the embedded asset table. It covers the package identity, the
 * default window icon, and the slots that stay unset. It also checks that three equal product
 * names are separate strings. Finally, the context's asset handle must give the same entries and
 * answers as a fresh embedded table.
 */
#include <gtest/gtest.h>

#include "context/build_app_context.h"

namespace quorvin::context {
namespace {

class AppContextTest : public testing::Test {
 protected:
  // Gtest constructs a new fixture for each TEST_F, so every test builds its own context.
  shell::AppContext context = buildAppContext(AssetTable::embedded());
};

TEST_F(AppContextTest, PackageIdentity) {
  const auto& identity = context.packageIdentity;
  EXPECT_EQ(identity.name, "Quorvin");
  EXPECT_EQ(identity.version, (shell::SemanticVersion{1, 0, 0, "", ""}));
  EXPECT_EQ(identity.authors, "you");
  EXPECT_EQ(identity.description, "A multi-language quorvin");
  EXPECT_EQ(identity.packageName, "quorvin");
}

TEST_F(AppContextTest, DefaultWindowIconIsAnOpaqueLightBlueSquare) {
  ASSERT_TRUE(context.defaultWindowIcon.has_value());
  const auto& icon = *context.defaultWindowIcon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  const auto pixels = icon.bytes();
  // 32 by 32 pixels at four bytes each gives 32 * 32 * 4 = 4096 bytes. The loop steps by four and
  // requires every pixel to be the same four values, the last one 255.
  ASSERT_EQ(pixels.size(), 4096u);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    ASSERT_EQ(pixels[i], 100) << i;
    ASSERT_EQ(pixels[i + 1], 180) << i;
    ASSERT_EQ(pixels[i + 2], 220) << i;
    ASSERT_EQ(pixels[i + 3], 255) << i;
  }
  // The pixels stay in constant data.
  EXPECT_TRUE(std::holds_alternative<std::span<const std::uint8_t>>(icon.pixels));
}

TEST_F(AppContextTest, AbsentSlotsAreAbsentNotEmpty) {
  EXPECT_FALSE(context.applicationIcon.has_value());
  EXPECT_FALSE(context.pluginPageScripts.has_value());
}

TEST_F(AppContextTest, TheProductNameIsHeldThreeTimesSeparately) {
  ASSERT_TRUE(context.configuration.productName.has_value());
  ASSERT_EQ(context.configuration.app.windows.size(), 1u);
  const std::string& configured = *context.configuration.productName;
  const std::string& title = context.configuration.app.windows.front().title;
  const std::string& name = context.packageIdentity.name;
  EXPECT_EQ(configured, "Quorvin");
  EXPECT_EQ(title, "Quorvin");
  EXPECT_EQ(name, "Quorvin");
  // Equal text at distinct data pointers shows the three strings are separate objects, so changing
  // one leaves the others as they are.
  EXPECT_NE(configured.data(), title.data());
  EXPECT_NE(configured.data(), name.data());
  EXPECT_NE(title.data(), name.data());
}

TEST_F(AppContextTest, TheAssetHandleAnswersAsTheEmbeddedTable) {
  ASSERT_NE(context.assets, nullptr);
  const auto embedded = AssetTable::embedded();
  ASSERT_EQ(context.assets->entries().size(), embedded.entries().size());
  for (std::size_t i = 0; i < embedded.entries().size(); ++i) {
    const auto& entry = embedded.entries()[i];
    EXPECT_EQ(context.assets->entries()[i].key, entry.key);
    // Matching data pointers show the context holds the embedded compressed bytes themselves. get
    // is compared by its decompressed result, key by key.
    EXPECT_EQ(context.assets->entries()[i].stored.data(), entry.stored.data()) << "moved, not copied";
    EXPECT_EQ(context.assets->get(entry.key), embedded.get(entry.key)) << entry.key;
  }
  // Only the text of each hash is compared, in order, for the page the application loads.
  const auto hashes = context.assets->scriptHashes("/index.html");
  const auto expected = embedded.scriptHashes("/index.html");
  ASSERT_EQ(hashes.size(), expected.size());
  for (std::size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(hashes[i].text, expected[i].text);
}

}  // namespace
}  // namespace quorvin::context
