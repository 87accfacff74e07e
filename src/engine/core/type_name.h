// Readable C++ type names for messages ("StartCoverController", "Camera").
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The demangled name without the engine's namespace prefix.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace engine
