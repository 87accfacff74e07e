// PNG files written whole or not at all.
#include "engine/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

/// Encodes into `fd` and flushes it; false with `error` set.
bool WriteTo(int fd, SDL_Surface* surface, bool sync, std::string& error) {
    FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        error = std::strerror(errno);
        close(fd);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
    bool encoded = rw != nullptr && IMG_SavePNG_RW(surface, rw, 0) == 0;
    if (!encoded) error = SDL_GetError();
    if (rw != nullptr) SDL_RWclose(rw);
    // Buffered bytes meet a full disk only when they are flushed.
    errno = 0;
    bool flushed = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (encoded && !flushed) error = std::strerror(errno != 0 ? errno : EIO);
    bool synced = !sync || fsync(fd) == 0;
    if (encoded && flushed && !synced) error = std::strerror(errno);
    bool closed = std::fclose(out) == 0;
    if (encoded && flushed && synced && !closed) error = std::strerror(errno);
    return encoded && flushed && synced && closed;
}

}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            error = "it is a folder";
            return false;
        }
        // A device or a pipe: there is nothing to rename over.
        int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        return WriteTo(fd, surface, false, error);
    }

    // Beside the target, so the rename stays within one file system.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::string("cannot create a file in its folder: ") + std::strerror(errno);
        return false;
    }
    if (!WriteTo(fd, surface, true, error)) {
        unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
