// The description of a file to open, given as text "extension*path" (an empty
// extension is taken from the path), and the scene component that goes with
// it, which holds nothing and does nothing: apps that open files from the
// system's file picker hand the picker's answer to CreateFromString.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

class FileOpenHelperFileData {
public:
    FileOpenHelperFileData(std::string path, std::string_view originalExtension);

    /// Exactly one '*' splits the extension from the path; anything else gives
    /// an empty path and extension.
    static FileOpenHelperFileData CreateFromString(std::string_view text);

    const std::string& Path() const { return path; }
    /// Lower case.
    const std::string& OriginalExtension() const { return originalExtension; }

private:
    /// The text after the last '.' of the last '/'-separated segment, or "".
    static std::string GetExtension(std::string_view path);

    std::string path;
    std::string originalExtension;
};

class FileOpenHelper : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FileOpenHelper>&) {}
};
