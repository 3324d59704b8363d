/*
 * Replaces the global operator new and delete so that every allocation of this test program is
 * counted. The test then checks that constructing empty plugin and package file maps, moving one
 * of them, and destroying them all allocates nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "shell/configuration/app_configuration.h"

namespace {

// Counts every allocation of this test program; only read around the code under test.
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, so a zero-size request asks for one byte instead of throwing
  // bad_alloc.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace quorvin::context {
namespace {

TEST(EmptyMaps, TheEmptyPluginAndPackageFileMapsAllocateNothing) {
  const long before = allocations.load();
  {
    shell::PluginSettings plugins;
    shell::DebianPackaging debian;
    shell::RpmPackaging rpm;
    shell::AppImagePackaging appImage;
    shell::PackageFileMap macFiles;
    shell::PluginSettings moved = std::move(plugins);
    EXPECT_TRUE(moved.empty() && debian.files.empty() && rpm.files.empty() && appImage.files.empty() &&
                macFiles.empty());
  }
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace quorvin::context
