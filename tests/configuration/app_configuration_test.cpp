/*
 * Checks the settings that buildAppConfiguration returns, group by group. Each test renders the
 * values it reads into rows of a label and a short text, using settingText, countText or a
 * presence word. expectRows then compares these rows with a table of expected rows, so a failure
 * names the setting. Further tests check that the product name and the window title do not share
 * storage, that the development server address is parsed into scheme, host and port, and that
 * there are no plugin settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/app_configuration.h"
#include "tests/configuration/setting_text.h"

namespace quorvin::context {
namespace {

using tests::settingText;
using Rows = std::vector<std::pair<std::string_view, std::string>>;

// Labels are ASSERTed, so the test stops at the first misplaced row; values are EXPECTed, so every
// differing value is reported with its label.
void expectRows(const Rows& actual, const Rows& expected) {
  // A size mismatch stops the test before the loop could index past the shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ASSERT_EQ(actual[i].first, expected[i].first);
    EXPECT_EQ(actual[i].second, expected[i].second) << actual[i].first;
  }
}

// The count is written as a plain number before "entries", so 1 gives "1 entries" and 0 gives "0
// entries".
std::string countText(std::size_t count) { return tests::joined(count, " entries"); }

// Optional strings render quoted when set and as "absent" when unset, so a product name of Quorvin
// reads "\"Quorvin\"".
TEST(AppConfiguration, Identity) {
  const auto configuration = buildAppConfiguration();
  expectRows(
      {
          {"product name", settingText(configuration.productName)},
          {"version", settingText(configuration.version)},
          {"identifier", settingText(configuration.identifier)},
          {"executable name", settingText(configuration.executableName)},
          {"schema location", settingText(configuration.schemaLocation)},
      },
      {
          {"product name", "\"Quorvin\""},
          {"version", "\"1.0.0\""},
          {"identifier", "\"app.quorvin.desktop\""},
          {"executable name", "absent"},
          {"schema location", "absent"},
      });
}

TEST(AppConfiguration, ProductNameAndWindowTitleAreSeparateTexts) {
  // The configuration is not const, so the title can be changed below; front() needs at least one
  // window, which ApplicationAndSecuritySettings expects.
  auto configuration = buildAppConfiguration();
  auto& title = configuration.app.windows.front().title;
  // The two texts must start equal; ASSERT is used because the later check would prove nothing
  // otherwise.
  ASSERT_EQ(*configuration.productName, title);
  title += " changed";
  // Appending to the title must leave the product name as it was, which shows they are two
  // separate strings.
  EXPECT_EQ(*configuration.productName, "Quorvin");
}

TEST(AppConfiguration, ApplicationAndSecuritySettings) {
  const auto configuration = buildAppConfiguration();
  const auto& application = configuration.app;
  const auto& security = application.security;
  // get_if yields null when the setting holds any alternative other than bool, and the row then
  // reads "list"; otherwise it reads "switch " followed by on or off.
  const auto* policyModificationOff = std::get_if<bool>(&security.assetPolicyModificationOff);
  expectRows(
      {
          {"windows", countText(application.windows.size())},
          {"tray icon", application.trayIcon ? "present" : "absent"},
          {"keep running without windows", settingText(application.keepRunningWithoutWindows)},
          {"private platform interfaces", settingText(application.privatePlatformInterfaces)},
          {"log scheme requests", settingText(application.logSchemeRequests)},
          {"content-security policy", security.contentSecurityPolicy ? "present" : "absent"},
          {"development content-security policy", security.developmentContentSecurityPolicy ? "present" : "absent"},
          {"extra response headers", security.extraResponseHeaders ? "present" : "absent"},
          {"capabilities", countText(security.capabilities.size())},
          {"asset policy modification off",
           policyModificationOff ? tests::joined("switch ", settingText(*policyModificationOff)) : "list"},
          {"local-file scheme", settingText(security.localFileScheme.enabled)},
          {"local-file scheme paths", countText(security.localFileScheme.allowedPaths.size())},
          {"page isolation", std::holds_alternative<shell::PlainPages>(security.pageIsolation) ? "plain" : "isolated"},
          {"freeze prototype", settingText(security.freezePrototype)},
      },
      {
          {"windows", "1 entries"},
          {"tray icon", "absent"},
          {"keep running without windows", "off"},
          {"private platform interfaces", "off"},
          {"log scheme requests", "off"},
          {"content-security policy", "absent"},
          {"development content-security policy", "absent"},
          {"extra response headers", "absent"},
          {"capabilities", "0 entries"},
          {"asset policy modification off", "switch off"},
          {"local-file scheme", "off"},
          {"local-file scheme paths", "0 entries"},
          {"page isolation", "plain"},
          {"freeze prototype", "off"},
      });
}

TEST(AppConfiguration, BuildSettings) {
  // Copying build out of the temporary configuration keeps it valid for the rows below.
  const auto build = buildAppConfiguration().build;
  expectRows(
      {
          {"development server address", settingText(build.developmentServerAddress)},
          {"page files", settingText(build.pageFiles)},
          {"development command", settingText(build.developmentCommand)},
          {"build command", settingText(build.buildCommand)},
          {"packaging command", settingText(build.packagingCommand)},
          {"runner", settingText(build.runner)},
          {"features", build.features ? "present" : "absent"},
          {"additional watch directories", countText(build.additionalWatchDirectories.size())},
          {"remove unused commands", settingText(build.removeUnusedCommands)},
      },
      {
          {"development server address", "address http://localhost:1420/"},
          {"page files", "path \"../frontend\""},
          {"development command", "absent"},
          {"build command", "absent"},
          {"packaging command", "absent"},
          {"runner", "absent"},
          {"features", "absent"},
          {"additional watch directories", "0 entries"},
          {"remove unused commands", "off"},
      });
}

// Dereferences the optional address, which BuildSettings expects to be set; each part is read back
// from the configured address, whose port is 1420.
TEST(AppConfiguration, DevelopmentServerAddressIsParsed) {
  const auto address = *buildAppConfiguration().build.developmentServerAddress;
  EXPECT_EQ(address.scheme(), "http");
  EXPECT_EQ(address.host(), "localhost");
  EXPECT_EQ(address.port(), 1420);
}

TEST(AppConfiguration, PackagingSettings) {
  // packaging is a local copy, so layout refers into it and stays valid for the whole test.
  const auto packaging = buildAppConfiguration().packaging;
  const auto& layout = packaging.mac.diskImage;
  // Disk-image sizes and positions are joined straight from their numbers, for example a width of
  // 660 and a height of 400 give "660 x 400".
  expectRows(
      {
          {"active", settingText(packaging.active)},
          {"kinds", std::holds_alternative<shell::AllPackageKinds>(packaging.kinds) ? "all" : "some"},
          {"icons", countText(packaging.icons.size())},
          {"first icon", packaging.icons.empty() ? "none" : settingText(packaging.icons.front())},
          {"create update artifacts", settingText(packaging.createUpdateArtifacts)},
          {"publisher", settingText(packaging.publisher)},
          {"homepage", settingText(packaging.homepage)},
          {"copyright", settingText(packaging.copyright)},
          {"category", settingText(packaging.category)},
          {"licence", settingText(packaging.licence)},
          {"short description", settingText(packaging.shortDescription)},
          {"long description", settingText(packaging.longDescription)},
          {"resources", packaging.resources ? "present" : "absent"},
          {"external binaries", packaging.externalBinaries ? "present" : "absent"},
          {"macOS minimum version", settingText(packaging.mac.minimumSystemVersion)},
          {"disk-image window", tests::joined(layout.windowSize.width, " x ", layout.windowSize.height)},
          {"disk-image application",
           tests::joined("(", layout.applicationPosition.x, ", ", layout.applicationPosition.y, ")")},
          {"disk-image applications folder",
           tests::joined("(", layout.applicationsFolderPosition.x, ", ", layout.applicationsFolderPosition.y, ")")},
          {"iOS minimum version", settingText(packaging.ios.minimumSystemVersion)},
          {"RPM release", settingText(packaging.rpm.release)},
          {"Debian files", countText(packaging.debian.files.size())},
          {"RPM files", countText(packaging.rpm.files.size())},
          {"AppImage files", countText(packaging.appImage.files.size())},
          {"macOS files", countText(packaging.mac.files.size())},
          {"Windows certificate", settingText(packaging.windows.certificateThumbprint)},
          {"Windows timestamp address", settingText(packaging.windows.timestampAddress)},
      },
      {
          {"active", "on"},
          {"kinds", "all"},
          {"icons", "1 entries"},
          {"first icon", "\"icons/icon.ico\""},
          {"create update artifacts", "off"},
          {"publisher", "absent"},
          {"homepage", "absent"},
          {"copyright", "absent"},
          {"category", "absent"},
          {"licence", "absent"},
          {"short description", "absent"},
          {"long description", "absent"},
          {"resources", "absent"},
          {"external binaries", "absent"},
          {"macOS minimum version", "\"10.13\""},
          {"disk-image window", "660 x 400"},
          {"disk-image application", "(180, 170)"},
          {"disk-image applications folder", "(480, 170)"},
          {"iOS minimum version", "\"14.0\""},
          {"RPM release", "\"1\""},
          {"Debian files", "0 entries"},
          {"RPM files", "0 entries"},
          {"AppImage files", "0 entries"},
          {"macOS files", "0 entries"},
          {"Windows certificate", "absent"},
          {"Windows timestamp address", "absent"},
      });
}

// An empty plugin map means the configuration carries no plugin settings at all.
TEST(AppConfiguration, NoPluginSettings) { EXPECT_TRUE(buildAppConfiguration().plugins.empty()); }

}  // namespace
}  // namespace quorvin::context
