#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/gtk/render_settings.h"
#include "tests/look/look_image.h"
#include "tests/support/process_run.h"

namespace quorvin::tests {
namespace {

// One engine drawing the same thing twice may differ in a few anti-aliased pixels on rounded
// corners (about 100 of 630,000 here); a lost blur changes tens of thousands.
constexpr int channelTolerance = 8;
constexpr long allowedDifferingPixels = 400;

// Sharpness (see edgeStrength) of a blurred backdrop, about 1 to 2 here, and of what shows
// without a blur: about 40 for the dimmed heading under the overlay, 250 for the stripes.
constexpr double blurredAtMost = 8;
constexpr double sharpAtLeast = 25;

struct Places {
  Area container;
  Area heading;
  Area card;
};

struct Rendered {
  std::filesystem::path picture;
  Places places;
};

Area areaOf(JSCValue* places, const char* name) {
  g_autoptr(JSCValue) value = jsc_value_object_get_property(places, name);
  const auto number = [&](const char* field) {
    g_autoptr(JSCValue) member = jsc_value_object_get_property(value, field);
    return jsc_value_to_int32(member);
  };
  return {number("x"), number("y"), number("width"), number("height")};
}

Places readPlaces(const std::filesystem::path& file) {
  g_autofree gchar* text = nullptr;
  if (!g_file_get_contents(file.c_str(), &text, nullptr, nullptr)) throw std::runtime_error("no " + file.string());
  g_autoptr(JSCContext) context = jsc_context_new();
  g_autoptr(JSCValue) places = jsc_value_new_from_json(context, text);
  if (!places || !jsc_value_is_object(places)) throw std::runtime_error("unreadable " + file.string());
  return {areaOf(places, "container"), areaOf(places, "heading"), areaOf(places, "card")};
}

// The pictures stay in the build tree, to be looked at when a comparison fails; each test has a
// folder of its own, since tests run side by side.
std::filesystem::path folderOfThisTest() {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::ranges::replace(name, '/', '_');
  return std::filesystem::path(QUORVIN_LOOK_SCREENSHOTS) / name;
}

Rendered render(const std::string& rendering, const std::string& screen, bool stripes) {
  const auto directory = folderOfThisTest();
  std::filesystem::create_directories(directory);
  const std::string name = screen + (stripes ? "-stripes-" : "-") + rendering;
  const auto picture = directory / (name + ".png");
  std::vector<std::string> arguments{QUORVIN_LOOK_HOST, "--rendering", rendering, "--screen", screen, "--out", picture};
  if (stripes) arguments.emplace_back("--stripes");
  ProcessRequest request;
  request.arguments = std::move(arguments);
  request.timeout = std::chrono::seconds(90);
  const auto outcome = runProcess(request);
  if (outcome.exitCode != 0) throw std::runtime_error(name + " was not rendered: " + outcome.standardError);
  return {picture, readPlaces(directory / (name + ".json"))};
}

struct LookCase {
  const char* name;
  const char* screen;
  bool stripes;
};

void PrintTo(const LookCase& screen, std::ostream* out) { *out << screen.name; }

class ChosenRendering : public testing::TestWithParam<LookCase> {};

TEST_P(ChosenRendering, LooksLikeTheEngineDefault) {
  const auto& screen = GetParam();
  const auto reference = render("engine-default", screen.screen, screen.stripes);
  const auto chosen = render("shell-chosen", screen.screen, screen.stripes);
  const LookImage expected(reference.picture), actual(chosen.picture);
  EXPECT_LE(differingPixels(expected, actual, channelTolerance), allowedDifferingPixels)
      << screen.name << ": compare " << reference.picture << " with " << chosen.picture;
}

// The stripes behind the page turn what the panel's backdrop filter does into something to see.
INSTANTIATE_TEST_SUITE_P(LookScreens, ChosenRendering,
                         testing::Values(LookCase{"language selector", "selector", false},
                                         LookCase{"game screen with marks", "game", false},
                                         LookCase{"results overlay", "results", false},
                                         LookCase{"game screen after the overlay", "again", false},
                                         LookCase{"panel over stripes", "selector", true}),
                         [](const auto& test) {
                           return std::string(test.param.screen) + (test.param.stripes ? "_stripes" : "");
                         });

// Inside the panel's padding only the backdrop shows; left of the panel the stripes themselves.
Area insidePanel(const Places& places) {
  return {places.container.x + 6, places.container.y + 24, 28, places.container.height - 48};
}
Area leftOfPanel(const Places& places) {
  return {4, places.container.y + 24, places.container.x - 12, places.container.height - 48};
}

TEST(LookBlur, PanelBlursWhatLiesBehindIt) {
  const auto chosen = render("shell-chosen", "selector", true);
  const LookImage picture(chosen.picture);
  EXPECT_GE(edgeStrength(picture, leftOfPanel(chosen.places)), sharpAtLeast) << "the stripes are not there to blur";
  EXPECT_LE(edgeStrength(picture, insidePanel(chosen.places)), blurredAtMost) << "the panel shows the stripes sharp";
}

TEST(LookBlur, OverlayBlursThePageBeneath) {
  const auto chosen = render("shell-chosen", "results", false);
  const LookImage picture(chosen.picture);
  // The game screen's heading stands above the centred card, under the overlay alone.
  ASSERT_LT(chosen.places.heading.y + chosen.places.heading.height, chosen.places.card.y);
  EXPECT_LE(edgeStrength(picture, chosen.places.heading.inset(2)), blurredAtMost)
      << "the heading behind the overlay is sharp";
}

// The checks above would pass on a picture without any edges; drawn without compositing (where
// the engine leaves backdrop filters out) the same places must count as sharp.
TEST(LookBlur, ChecksTellAMissingBlur) {
  const auto panel = render("flat", "selector", true);
  EXPECT_GE(edgeStrength(LookImage(panel.picture), insidePanel(panel.places)), sharpAtLeast);
  const auto overlay = render("flat", "results", false);
  EXPECT_GE(edgeStrength(LookImage(overlay.picture), overlay.places.heading.inset(2)), sharpAtLeast);
}

TEST(LookRenderSettings, KeepHardwareAccelerationAndTrackDamage) {
  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  shell::gtk::applyRenderSettings(settings);
  EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(settings), WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);

  g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
  bool known = false;
  for (gsize index = 0; index < webkit_feature_list_get_length(features); ++index) {
    WebKitFeature* feature = webkit_feature_list_get(features, index);
    if (std::string_view(webkit_feature_get_identifier(feature)) != "UseDamagingInformationForCompositing") continue;
    known = true;
    EXPECT_TRUE(webkit_settings_get_feature_enabled(settings, feature)) << "damage tracking is off";
  }
  EXPECT_TRUE(known)
      << "this engine has no damage tracking for compositing; the figures in bench/PERFORMANCE.md do not hold";
}

}  // namespace
}  // namespace quorvin::tests
