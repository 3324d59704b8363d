#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/xvfb_display.h"

namespace {

// One X server for the whole test process; gtest sets environments up only when tests run, so
// listing the tests starts none.
class XvfbEnvironment : public testing::Environment {
 public:
  void SetUp() override { display_ = std::make_unique<quorvin::tests::XvfbDisplay>(); }
  void TearDown() override { display_.reset(); }

 private:
  std::unique_ptr<quorvin::tests::XvfbDisplay> display_;
};

// The web views keep data under the user's directories; the programs under test get fresh ones.
class TemporaryUserDirectories : public testing::Environment {
 public:
  void SetUp() override {
    g_autofree char* made = g_dir_make_tmp("quorvin-gui-test-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    root_ = made;
    for (const auto* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
      g_setenv(variable, (root_ / variable).c_str(), TRUE);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

 private:
  std::filesystem::path root_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // gtest owns the environments.
  testing::AddGlobalTestEnvironment(new TemporaryUserDirectories);
  testing::AddGlobalTestEnvironment(new XvfbEnvironment);
  return RUN_ALL_TESTS();
}
