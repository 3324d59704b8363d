#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvin::tests {

// The image header of a PE file as `objdump -p` prints it.
struct ImageHeaderReport {
  std::string fileFormat;                       // "pei-x86-64"
  std::map<std::string, std::string> fields;    // "SizeOfStackReserve" -> "0000000000100000";
                                                // data directories as "Entry 5" -> "<address> <size> <name>"
  std::vector<std::string> characteristics;     // the flags listed under Characteristics
  std::vector<std::string> dllCharacteristics;  // the flags listed under DllCharacteristics
  std::string text;                             // the whole report
};

ImageHeaderReport parseImageHeaderReport(std::string_view text);

// Runs `OBJDUMP -p IMAGE`; throws with objdump's exit status when it fails.
ImageHeaderReport readImageHeaderReport(const std::filesystem::path& objdump, const std::filesystem::path& image);

}  // namespace quorvin::tests
