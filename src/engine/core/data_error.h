// The one error type of data loading: it names the file, the JSON pointer of
// the bad value, and what was wrong ("scenes/Start.json: /objects/0/name:
// expected a string, found a number").
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// An empty pointer means the error is about the file as a whole.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string pointer, std::string message)
        : std::runtime_error(file + ": " + (pointer.empty() ? std::string() : pointer + ": ") + message),
          file(std::move(file)), pointer(std::move(pointer)), message(std::move(message)) {}

    const std::string& File() const { return file; }
    const std::string& Pointer() const { return pointer; }
    const std::string& Message() const { return message; }

private:
    std::string file;
    std::string pointer;
    std::string message;
};

/// "a string", "a number", ... for messages about what was found.
std::string JsonKindName(const nlohmann::json& value);

/// Escapes a key for use as one JSON pointer segment.
std::string PointerSegment(const std::string& key);

}  // namespace engine
