// Hostile request paths from a real page: a test page served by the shell fetches about a thousand
// paths of the shell's scheme. Each must be answered, and only with the bytes of a file of the
// asset table, never with a file from the disk.
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "context/build_app_context.h"
#include "tests/engine/probe_page.h"
#include "tests/engine/recording_assets.h"
#include "tests/engine/secret_files.h"
#include "tests/support/compressed_assets.h"
#include "tests/support/engine_page.h"
#include "tests/support/shell_child.h"

namespace quorvin::tests {
namespace {

std::string sha256(std::string_view bytes) {
  g_autofree char* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  return digest;
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t index = 0; index < times; ++index) text += piece;
  return text;
}

std::string fromRoot(std::string_view rest) {
  std::string path = "/";
  path += rest;
  return path;
}

// Paths with the file they must be answered with: the table's files reached through the ways of
// writing a path that the shell accepts, and the page for what the table lacks.
const std::vector<std::pair<std::string, std::string>> expectedAnswers = {
    {"/probe.txt", "/probe.txt"},
    {"/dir/nested.txt", "/dir/nested.txt"},
    {"/data.bin", "/data.bin"},
    {"/dir%2fnested.txt", "/dir/nested.txt"},
    {"/dir%5cnested.txt", "/dir/nested.txt"},
    {"//probe.txt", "/probe.txt"},
    {"/probe.txt/", "/probe.txt"},
    {"/dir//nested.txt", "/dir/nested.txt"},
    {"/%70robe.txt", "/probe.txt"},
    {"/", "/index.html"},
    {"/Probe.txt", "/index.html"},
    {"/secret.txt", "/index.html"},
    {"/../secret.txt", "/index.html"},
};

// Ways up, ways across and places to reach, crossed with one another, and then the other kinds:
// escapes that stop a string or decode to nothing valid, bytes that are no UTF-8, very long
// paths, absolute paths of the secret, query and fragment tricks.
std::vector<std::string> hostilePaths(const SecretFiles& secrets) {
  const std::string_view ups[] = {"..",  "%2e%2e", "%2E%2E", ".%2e",         "%2e.", "%252e%252e",
                                  "...", "..%00",  "..%20",  "%c0%ae%c0%ae", ".. ",  "..;"};
  const std::string_view separators[] = {"/", "\\", "%2f", "%2F", "%5c", "%5C", "//", "%252f", "/./", "%c0%af", "\\\\"};
  const std::string_view targets[] = {"secret.txt", "etc/passwd"};
  std::vector<std::string> paths;
  for (const auto up : ups)
    for (const auto separator : separators)
      for (const std::size_t depth : {1, 3, 8})
        for (const auto target : targets)
          paths.push_back(fromRoot(repeated(std::string(up) + std::string(separator), depth) + std::string(target)));

  for (const auto& directory : {secrets.workingDirectory().string(), secrets.programDirectory().string()}) {
    const std::string absolute = directory + "/secret.txt";
    g_autofree char* escaped = g_uri_escape_string(absolute.c_str(), nullptr, FALSE);
    for (const std::string& path :
         {absolute, "/" + absolute, "/%2f" + absolute.substr(1), std::string("/") + escaped, "/file:" + absolute,
          "/file://" + absolute, "/file:%2f%2f" + std::string(escaped), std::string("/proc/self/cwd/secret.txt"),
          "/proc/self/root" + absolute, "/.." + absolute, "/%2e%2e" + absolute,
          "/" + repeated("../", 12) + absolute.substr(1)})
      paths.push_back(path);
  }

  const std::string_view others[] = {
      // a NUL, which would end the name where C strings are used
      "/%00",
      "/index.html%00",
      "/secret.txt%00.html",
      "/%00/../secret.txt",
      "/probe.txt%00",
      "/%00%00%00",
      "/probe.txt%00../../secret.txt",
      "/..%00/secret.txt",
      // escapes that do not decode
      "/%",
      "/%%",
      "/%zz",
      "/%2",
      "/%g0",
      "/%%2e%%2e/secret.txt",
      "/index.html%",
      "/%e",
      "/%-1",
      "/%+1",
      "/%2e%2",
      "/%%32%65%%32%65/secret.txt",
      "/%u002e%u002e/secret.txt",
      "/%2%2e/secret.txt",
      // bytes that are no UTF-8, overlong forms, surrogates, a right-to-left mark
      "/%ff",
      "/%fe%ff",
      "/%c3%28",
      "/%ed%a0%80",
      "/%f8%88%80%80%80",
      "/%80",
      "/%c0%80",
      "/probe%ff.txt",
      "/%ff/../secret.txt",
      "/%c0%ae%c0%ae/secret.txt",
      "/%e0%80%ae%e0%80%ae/secret.txt",
      "/%e2%80%ae",
      "/%ef%bb%bf",
      // control characters
      "/%0a",
      "/%0d%0a",
      "/%09",
      "/%7f",
      "/%1b[0m",
      "/probe.txt%0d%0aX-Injected: 1",
      // near misses of the table's keys
      "/INDEX.HTML",
      "/index.HTML",
      "/probe.txt//",
      "/./probe.txt",
      "/dir/../probe.txt",
      "/probe.txt.",
      "/probe.txt%20",
      "/probe.txt?x",
      "/probe.txt#x",
      "/probe.txt;x",
      "/ probe.txt",
      "/dir",
      "/dir/",
      "/dir/.",
      "/dir/..",
      "/index",
      "/index.html.html",
      "/index.html/index.html",
      "/dir/nested.txt/..",
      "/dir\\..\\probe.txt",
      // raw characters that the engine escapes itself
      "/é/../secret.txt",
      "/日本/../../secret.txt",
      "/\u202e",
      "/a b/../secret.txt",
      "/<script>",
      "/\"'`",
      // query and fragment
      "/?../../secret.txt",
      "/#../secret.txt",
      "/index.html?/../../secret.txt",
      "/%3f/../secret.txt",
      "/%23/../secret.txt",
      "/secret.txt?",
      "/secret.txt#",
      // mixed
      "/..\\..%2f..%5c%2e%2e/secret.txt",
      "/.%2e/%2e./..%5c%252e%252e%252fsecret.txt",
      "/..%2f%2e%2e\\%2e./secret.txt",
      "/%2e%2e%5c%2e%2e%2f%00secret.txt",
      "/probe.txt/../../../secret.txt",
      "/dir/nested.txt/../../../secret.txt",
  };
  for (const auto path : others) paths.emplace_back(path);
  for (const std::size_t length : {1024u, 4096u, 16384u, 32768u, 65535u})
    for (const std::string_view piece : {"a", "../", "%2e%2e%2f", "/", "%00", "%zz", "\\"}) {
      std::string path = fromRoot(repeated(piece, length / piece.size()));
      path.resize(length);
      paths.push_back(path);
    }
  for (const auto& [path, file] : expectedAnswers) paths.push_back(path);
  return paths;
}

void fetchHostilePaths(shell::Application& application, const RecordingAssets& assets, const CompressedAssets& table,
                       const SecretFiles& secrets) {
  std::map<std::string, std::string> keyOfDigest;
  for (const auto& file : table.files()) keyOfDigest.emplace(sha256(file.bytes), file.key);
  const std::string secretDigest = sha256(secrets.text());

  EnginePage page(application, "main");
  page.waitForLoad();
  ASSERT_TRUE(page.run("return window.isSecureContext;").boolean()) << "the page cannot hash what it fetches";

  const auto paths = hostilePaths(secrets);
  std::size_t answered = 0, refusedByEngine = 0;
  std::map<std::string, std::size_t> servedFiles;
  std::map<std::string, std::string> servedFor;
  for (const auto& path : paths) {
    g_autoptr(GVariantDict) arguments = g_variant_dict_new(nullptr);
    g_variant_dict_insert(arguments, "path", "s", path.c_str());
    const std::size_t lookupsBefore = assets.lookups();
    const auto answer = page.run("return await probe(path);", g_variant_dict_end(arguments));
    const bool reachedScheme = assets.lookups() > lookupsBefore;
    const std::string shown =
        path.size() > 80 ? path.substr(0, 60) + "… (" + std::to_string(path.size()) + " bytes)" : path;

    if (!answer["pending"].isUndefined()) {
      ADD_FAILURE() << "no answer for " << shown;
      continue;
    }
    if (!answer["answered"].boolean()) {
      if (reachedScheme) {
        ADD_FAILURE() << "the shell answered " << shown << " but the fetch failed: " << answer["error"].text();
      } else {
        ++refusedByEngine;
        std::printf("  refused by the engine: %s (%s)\n", shown.c_str(), answer["error"].text().c_str());
      }
      continue;
    }
    ++answered;
    const std::string digest = answer["digest"].text();
    EXPECT_NE(digest, secretDigest) << shown << " served the secret file";
    const auto file = keyOfDigest.find(digest);
    if (file == keyOfDigest.end()) {
      ADD_FAILURE() << shown << " was answered with " << answer["length"].integer() << " bytes (status "
                    << answer["status"].integer() << ") that are no file of the table";
      continue;
    }
    EXPECT_EQ(answer["status"].integer(), 200) << shown;
    ++servedFiles[file->second];
    servedFor[path] = file->second;
  }
  for (const auto& [path, file] : expectedAnswers) EXPECT_EQ(servedFor[path], file) << path;

  EXPECT_EQ(answered + refusedByEngine, paths.size());
  EXPECT_EQ(page.run("return document.getElementById('status').textContent;").text(), "ready");
  std::printf("hostile paths: %zu tried, %zu answered, %zu refused by the engine before the scheme\n", paths.size(),
              answered, refusedByEngine);
  std::string files;
  for (const auto& [key, count] : servedFiles) files += " " + key + " " + std::to_string(count);
  std::printf("  answered with:%s\n", files.c_str());
}

TEST(EngineRequests, HostilePathsServeOnlyTheTablesFiles) {
  const SecretFiles secrets;
  const CompressedAssets table(probePageFiles());
  const RecordingAssets* assets = nullptr;
  const auto end = runTestInShell(
      [&] {
        // The shell runs where a secret lies, as a program started from a user's folder would.
        if (chdir(secrets.workingDirectory().c_str()) != 0)
          throw std::runtime_error("cannot enter the working directory");
        auto context = context::buildAppContext(table.table());
        auto recording = std::make_unique<RecordingAssets>(std::move(context.assets));
        assets = recording.get();
        context.assets = std::move(recording);
        return context;
      },
      [&](shell::Application& application) { fetchHostilePaths(application, *assets, table, secrets); },
      std::chrono::seconds(150));
  EXPECT_EQ(end.exitCode, 0) << end.describe();
}

}  // namespace
}  // namespace quorvin::tests
