/*
 * Wraps stdio and POSIX descriptor calls so that callers see a whole transfer or a plain failure.
 * The descriptor loops resume after short transfers and repeat calls interrupted by a signal,
 * while file replacement writes to a temporary name and renames only once everything has
 * succeeded. Descriptors passed to the loops stay open and remain the caller's to close.
 */
#include "engine/core/file_io.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {

FdCloser::~FdCloser() {
    if (fd >= 0) ::close(fd);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    std::string text;
    char buffer[16384];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before fclose.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return text;
}

bool ReadExactly(int fd, void* into, size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended early; bytes already stored in `into` stay there.
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string ReadToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    // Beside its final name, so that the rename stays within one file system.
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return false;
    bool written = write(out);
    // fclose comes first in the expression so that it runs even when `write` failed; its result
    // matters because buffered data may fail to reach the file only then.
    written = std::fclose(out) == 0 && written;
    std::error_code ignored;
    if (written) {
        std::filesystem::rename(temporary, path, ignored);
        written = !ignored;
    }
    if (!written) std::filesystem::remove(temporary, ignored);
    return written;
}

}  // namespace engine
