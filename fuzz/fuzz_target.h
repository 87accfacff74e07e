// What every fuzz target shares. A target is one file NAME_fuzz.cpp defining
// LLVMFuzzerTestOneInput; the build makes it a libFuzzer binary in a clang
// fuzz build, and otherwise a replayer of the saved inputs under
// tests/data/fuzz/NAME/, run as a test.
//
// A target must not write outside a temporary folder, and must reach the
// same state for the same input: whatever it keeps between inputs is set up
// once and never changed by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// The input as a JSON document the way the game reads files, or a discarded
/// value when it is not JSON (which the loaders would report just the same).
nlohmann::json ParsedOrDiscarded(const uint8_t* data, size_t size, const std::string& file);

/// The checkout's asset folder, or $CORSAVO_FUZZ_ASSETS.
std::string AssetDir();

}  // namespace fuzz
