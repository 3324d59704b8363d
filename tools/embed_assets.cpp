// Writes the constant data of the embedded asset table: one Brotli stream per page file and
// the hash sources of the named scripts.
//
//   quorvin_embed_assets OUTPUT.cpp FRONTEND_DIR [--script-hash FILE]...

#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct PageFile {
  std::string key;  // "/" + the path relative to the page directory
  std::string bytes;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<PageFile> readPageFiles(const fs::path& directory) {
  std::vector<PageFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::string key = "/";
    key += fs::relative(entry.path(), directory).generic_string();
    files.push_back({std::move(key), readFile(entry.path())});
  }
  std::ranges::sort(files, {}, &PageFile::key);
  return files;
}

std::string compress(const std::string& bytes) {
  // A 22-bit window at the highest quality: the smallest streams, decoded once per request.
  std::string stream(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t size = stream.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, 22, BROTLI_MODE_TEXT, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(stream.data())))
    throw std::runtime_error("brotli compression failed");
  stream.resize(size);
  return stream;
}

// 'sha256-<base64>' over the text with its CR LF line ends as LF, as a policy would hash it.
std::string hashSource(std::string text) {
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];

  g_autoptr(GChecksum) checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(lf.data()), static_cast<gssize>(lf.size()));
  guint8 digest[32];
  gsize digestLength = sizeof digest;
  g_checksum_get_digest(checksum, digest, &digestLength);
  g_autofree gchar* base64 = g_base64_encode(digest, digestLength);
  return std::string("'sha256-") + base64 + "'";
}

std::string byteArray(const std::string& bytes) {
  std::ostringstream out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 12 == 0) out << "\n   ";
    char item[24];
    std::snprintf(item, sizeof item, " std::byte{0x%02x},", static_cast<unsigned char>(bytes[i]));
    out << item;
  }
  return out.str();
}

std::string cString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 3) throw std::runtime_error("usage: quorvin_embed_assets OUTPUT.cpp FRONTEND_DIR [--script-hash FILE]...");
  const fs::path output = argv[1];
  const fs::path directory = argv[2];
  std::vector<std::string> hashedScripts;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) != "--script-hash" || i + 1 == argc) throw std::runtime_error("bad argument");
    hashedScripts.emplace_back(argv[++i]);
  }

  const auto files = readPageFiles(directory);
  std::ostringstream out;
  out << "// Made by quorvin_embed_assets from the page files; do not edit.\n"
         "#include \"context/embedded_assets.h\"\n\n"
         "namespace quorvin::context::embedded {\nnamespace {\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    out << "\n// " << files[i].key << ": " << files[i].bytes.size() << " bytes\nconstexpr std::byte stream" << i
        << "[] = {" << byteArray(compress(files[i].bytes)) << "\n};\n";
  out << "\nconstexpr shell::AssetEntry entries[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) out << "    {" << cString(files[i].key) << ", stream" << i << "},\n";
  out << "};\n\nconstexpr shell::SourceHash hashes[] = {\n";
  for (const auto& script : hashedScripts)
    out << "    {shell::SourceHashKind::script, " << cString(hashSource(readFile(directory / script))) << "},\n";
  out << "};\n\n}  // namespace\n\n"
         "std::span<const shell::AssetEntry> assetEntries() { return entries; }\n"
         "std::span<const shell::SourceHash> globalScriptHashes() { return hashes; }\n\n"
         "}  // namespace quorvin::context::embedded\n";

  std::ofstream file(output, std::ios::binary);
  file << out.str();
  if (!file) throw std::runtime_error("cannot write " + output.string());
  return 0;
} catch (const std::exception& error) {
  std::cerr << "quorvin_embed_assets: " << error.what() << '\n';
  return 1;
}
