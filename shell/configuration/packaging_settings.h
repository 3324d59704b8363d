#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quorvin::shell {

// Extra files of a package: the path inside the package to the path of the file to put there.
using PackageFileMap = std::unordered_map<std::string, std::string>;

enum class PackageKind { debian, rpm, appImage, windowsInstaller, setupProgram, macApplication, diskImage };

// Every kind the packaging tool offers, or just these.
struct AllPackageKinds {
  friend bool operator==(const AllPackageKinds&, const AllPackageKinds&) = default;
};
using PackageKinds = std::variant<AllPackageKinds, std::vector<PackageKind>>;

struct PixelSize {
  std::uint32_t width;
  std::uint32_t height;

  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelPosition {
  std::uint32_t x;
  std::uint32_t y;

  friend bool operator==(const PixelPosition&, const PixelPosition&) = default;
};

// The window a disk image opens with: the application and a link to the applications folder.
struct DiskImageLayout {
  PixelSize windowSize{660, 400};
  PixelPosition applicationPosition{180, 170};
  PixelPosition applicationsFolderPosition{480, 170};

  friend bool operator==(const DiskImageLayout&, const DiskImageLayout&) = default;
};

struct MacPackaging {
  std::string minimumSystemVersion = "10.13";
  PackageFileMap files;
  DiskImageLayout diskImage;

  friend bool operator==(const MacPackaging&, const MacPackaging&) = default;
};

struct IosPackaging {
  std::string minimumSystemVersion = "14.0";

  friend bool operator==(const IosPackaging&, const IosPackaging&) = default;
};

struct DebianPackaging {
  PackageFileMap files;

  friend bool operator==(const DebianPackaging&, const DebianPackaging&) = default;
};

struct RpmPackaging {
  std::string release = "1";
  PackageFileMap files;

  friend bool operator==(const RpmPackaging&, const RpmPackaging&) = default;
};

struct AppImagePackaging {
  PackageFileMap files;

  friend bool operator==(const AppImagePackaging&, const AppImagePackaging&) = default;
};

struct WindowsPackaging {
  std::optional<std::string> certificateThumbprint;
  std::optional<std::string> timestampAddress;

  friend bool operator==(const WindowsPackaging&, const WindowsPackaging&) = default;
};

// Read by the packaging tool only; the running program never looks at it.
struct PackagingSettings {
  bool active = false;
  PackageKinds kinds = AllPackageKinds{};
  std::vector<std::string> icons;
  bool createUpdateArtifacts = false;
  std::optional<std::string> publisher;
  std::optional<std::string> homepage;
  std::optional<std::string> copyright;
  std::optional<std::string> category;
  std::optional<std::string> licence;
  std::optional<std::string> shortDescription;
  std::optional<std::string> longDescription;
  std::optional<std::vector<std::string>> resources;
  std::optional<std::vector<std::string>> externalBinaries;
  DebianPackaging debian;
  RpmPackaging rpm;
  AppImagePackaging appImage;
  MacPackaging mac;
  IosPackaging ios;
  WindowsPackaging windows;

  friend bool operator==(const PackagingSettings&, const PackagingSettings&) = default;
};

}  // namespace quorvin::shell
