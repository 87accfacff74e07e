/*
 * Turns "extension*path" text into a path and a lower-case extension. CreateFromString cuts at the
 * star and falls back on GetExtension when nothing stands before it; the constructor lowers either
 * result, so both routes give the same case.
 */
#include "widgets/file_open_helper.h"

#include <algorithm>

namespace {

// ASCII only: an extension's other bytes stay as they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

}  // namespace

FileOpenHelperFileData::FileOpenHelperFileData(std::string path, std::string_view originalExtension)
    : path(std::move(path)), originalExtension(Lower(originalExtension)) {}

FileOpenHelperFileData FileOpenHelperFileData::CreateFromString(std::string_view text) {
    size_t star = text.find('*');
    if (star == std::string_view::npos || text.find('*', star + 1) != std::string_view::npos) return {"", ""};
    std::string_view extension = text.substr(0, star);
    std::string path(text.substr(star + 1));
    if (extension.empty()) return {path, GetExtension(path)};
    return {path, extension};
}

std::string FileOpenHelperFileData::GetExtension(std::string_view path) {
    // Cutting the directories off first keeps "/a.b/file" from yielding "b/file".
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}
