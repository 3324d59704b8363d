#pragma once

// Paths of the files under test, set by the build (see CMakeLists.txt).

namespace quorvin::tests::artifacts {

inline constexpr const char* iconPng = QUORVIN_ICON_PNG;
inline constexpr const char* iconIco = QUORVIN_ICON_ICO;
inline constexpr const char* committedIconIco = QUORVIN_COMMITTED_ICON_ICO;
inline constexpr const char* manifestSource = QUORVIN_MANIFEST;
inline constexpr const char* resourceObject = QUORVIN_RESOURCE_OBJECT;
inline constexpr const char* resourceImage = QUORVIN_RESOURCE_IMAGE;
inline constexpr const char* mingwObjdump = QUORVIN_MINGW_OBJDUMP;

}  // namespace quorvin::tests::artifacts
