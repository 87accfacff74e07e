// Message helpers for data errors.
#include "engine/core/data_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/type_name.h"

namespace engine {

std::string JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: return "the string \"" + value.get<std::string>() + "\"";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        // dump writes the number as JSON text, so one call serves signed, unsigned and floating
        // values.
        case nlohmann::json::value_t::number_float: return "the number " + value.dump();
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        // Reached by the library's remaining kinds, binary and discarded values.
        default: return "an unreadable value";
    }
}

std::string PointerSegment(const std::string& key) {
    std::string out;
    for (char c : key) {
        // The tilde starts an escape, so it must be escaped too. Each input character is handled
        // once, so the tildes added here are not escaped again: "a/b~c" becomes "a~1b~0c".
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw name from type_info is used instead.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view prefix = "engine::";
    // Only a leading prefix goes: "engine::Camera" becomes "Camera", while a qualifier inside
    // template arguments stays.
    if (name.starts_with(prefix)) name.erase(0, prefix.size());
    return name;
}

}  // namespace engine
