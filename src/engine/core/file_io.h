// Whole reads and writes on file descriptors, which the system may cut short,
// and replacing a file so that a reader sees either the old one or the whole
// new one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Closes a file descriptor when it goes out of scope; -1 holds nothing.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd(fd) {}
    ~FdCloser();
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd;
};

/// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& path);

/// Reads exactly `size` bytes; false at an error or the end of the file first.
bool ReadExactly(int fd, void* into, size_t size);
/// Everything up to the end of the file (or the first error).
std::string ReadToEnd(int fd);
/// Writes all of `bytes`; false at an error.
bool WriteAll(int fd, std::string_view bytes);

/// Writes a new file beside `path` through `write`, then renames it over
/// `path`, so that a reader, even another process starting at the same time,
/// sees the earlier file or the whole new one. False when `write` or the file
/// system fails; the partial file is removed then.
bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace engine
