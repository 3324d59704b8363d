/*
 * FileDescriptor owns one descriptor, with -1 meaning none, and closes it on reset or destruction;
 * it can be moved but not copied. makePipe wraps both ends of a new close-on-exec pipe in one, so
 * each end closes on its own.
 */
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace quorvin::tests {

// Owns a file descriptor and closes it.
class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    // Moves into a temporary and swaps, so the old descriptor ends up in the temporary and is
    // closed when it dies. A self-move gets its own descriptor back through the swap and closes
    // nothing.
    FileDescriptor(std::move(other)).swap(*this);
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  void reset() noexcept {
    // fd_ becomes -1 before close is called, so a second reset does nothing.
    if (fd_ >= 0) close(std::exchange(fd_, -1));
  }
  void swap(FileDescriptor& other) noexcept { std::swap(fd_, other.fd_); }

 private:
  int fd_ = -1;
};

struct Pipe {
  FileDescriptor readEnd;
  FileDescriptor writeEnd;
};

// A pipe whose ends a program started with exec does not inherit.
inline Pipe makePipe() {
  int ends[2];
  // O_CLOEXEC is set in the same call that makes the pipe, so no exec can run between creating the
  // ends and marking them.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

}  // namespace quorvin::tests
