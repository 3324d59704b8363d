#pragma once

#include <glib.h>

#include <memory>
#include <optional>
#include <string>

namespace quorvin::tests {

// What a probe saw, as groups of named texts; written by the probe as a key file and read back
// by the test.
class ProbeReport {
 public:
  ProbeReport() : file_(g_key_file_new(), &g_key_file_unref) {}

  static ProbeReport parse(const std::string& text) {
    ProbeReport report;
    g_key_file_load_from_data(report.file_.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr);
    return report;
  }

  void set(const std::string& group, const std::string& key, const std::string& value) {
    g_key_file_set_string(file_.get(), group.c_str(), key.c_str(), value.c_str());
  }

  // The value, or nothing when the probe wrote none.
  std::optional<std::string> get(const std::string& group, const std::string& key) const {
    g_autofree char* value = g_key_file_get_string(file_.get(), group.c_str(), key.c_str(), nullptr);
    if (!value) return std::nullopt;
    return std::string(value);
  }

  std::string text() const {
    gsize length = 0;
    g_autofree char* data = g_key_file_to_data(file_.get(), &length, nullptr);
    return std::string(data, length);
  }

 private:
  std::unique_ptr<GKeyFile, decltype(&g_key_file_unref)> file_;
};

}  // namespace quorvin::tests
