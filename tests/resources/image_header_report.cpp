/*
 * Runs objdump -p through the shell and turns its text into an ImageHeaderReport: the first "file
 * format" line, one key-value pair per header line, and the tab-indented flag lines under
 * Characteristics and DllCharacteristics. Parsing stops at the blank line after the data
 * directory, so what objdump prints after the header stays out of fields but is kept whole in
 * text.
 */
#include "tests/resources/image_header_report.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace quorvin::tests {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string shellQuoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  // Wraps the path in single quotes and turns each quote into '\'' (close, escaped quote, reopen),
  // so a'b becomes 'a'\''b' and the shell sees one word.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Closes the pipe if an exception leaves readImageHeaderReport before its explicit pclose.
struct PipeCloser {
  void operator()(std::FILE* pipe) const { pclose(pipe); }
};

}  // namespace

ImageHeaderReport parseImageHeaderReport(std::string_view text) {
  ImageHeaderReport report;
  report.text = text;
  std::vector<std::string>* flagList = nullptr;  // the list that indented lines belong to
  bool inDataDirectory = false;
  for (std::size_t start = 0; start < text.size();) {
    // The last line may lack a newline; npos is then clamped to the text's end and the loop ends
    // after it.
    const auto end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;

    if (const auto format = line.find("file format "); format != std::string_view::npos && report.fileFormat.empty()) {
      report.fileFormat = trimmed(line.substr(format + 12));
      continue;
    }
    if (line.starts_with('\t') && flagList != nullptr) {
      flagList->emplace_back(trimmed(line));
      continue;
    }
    flagList = nullptr;
    if (line.starts_with("The Data Directory")) {
      inDataDirectory = true;
      continue;
    }
    if (trimmed(line).empty()) {
      if (inDataDirectory) break;  // the header ends with the data directory
      continue;
    }
    // Data directory lines keep their number in the key: "Entry 5 ..." splits at the space after
    // the 5, giving the key "Entry 5".
    const auto keyLength = line.starts_with("Entry ") ? line.find(' ', 6) : line.find_first_of(" \t");
    if (keyLength == std::string_view::npos) continue;
    const std::string key(line.substr(0, keyLength));
    // A key seen twice keeps its last value.
    report.fields[key] = trimmed(line.substr(keyLength));
    if (key == "Characteristics") flagList = &report.characteristics;
    if (key == "DllCharacteristics") flagList = &report.dllCharacteristics;
  }
  return report;
}

ImageHeaderReport readImageHeaderReport(const std::filesystem::path& objdump, const std::filesystem::path& image) {
  const std::string command = shellQuoted(objdump) + " -p " + shellQuoted(image);
  std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  std::array<char, 4096> buffer;
  for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
    output.append(buffer.data(), count);
  // Releasing the pipe means it is closed once, here, where the exit status is needed.
  const int status = pclose(pipe.release());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(command + " failed with status " + std::to_string(status));
  return parseImageHeaderReport(output);
}

}  // namespace quorvin::tests
