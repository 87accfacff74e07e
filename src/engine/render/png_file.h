// Writing a picture to a PNG file so that the file is either the whole new
// picture or what it was before: a full disk, an I/O error or a crash never
// leaves a truncated PNG under the name.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

/// Writes `surface` as PNG to `path`: to a new file beside it, checked at
/// every step and flushed to the disk, then renamed over `path`. A path that
/// names a device or a pipe is written straight through, with the same
/// checks. False with `error` giving the reason, in which case no temporary
/// file is left behind.
bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine
