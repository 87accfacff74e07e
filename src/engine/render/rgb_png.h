// Writing what a renderer has drawn to a PNG file of 24-bit RGB pixels, with
// no alpha channel, the form app stores ask for.
#pragma once

#include <string>

struct SDL_Renderer;

namespace engine {

/// Reads the renderer's whole output and writes it to `path`. The picture goes
/// to a temporary file beside `path` first and is renamed into place, so a
/// failed or interrupted write never leaves a half-written file under the final
/// name. False with `error` set when any step fails; `path` is then untouched
/// (an older file of that name stays as it was).
bool WriteRgbPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace engine
