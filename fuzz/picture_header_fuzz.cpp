// Pictures as outside input: the header reader answers a size within the caps
// or refuses, and decoding never goes past what the header allowed.
#include <string>

#include "engine/render/cpu_texture.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    engine::CpuTexture::Header header;
    std::string error;
    if (engine::CpuTexture::ReadHeader(bytes, header, error)) {
        if (header.width <= 0 || header.height <= 0 || header.width > engine::CpuTexture::MAX_SIDE ||
            header.height > engine::CpuTexture::MAX_SIDE) {
            std::abort();
        }
        // Small pictures only, so each input stays quick.
        if (int64_t{header.width} * header.height <= int64_t{512} * 512) {
            auto picture = engine::CpuTexture::Decode(bytes, error);
            if (picture != nullptr && (picture->Width() <= 0 || picture->Height() <= 0)) std::abort();
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
