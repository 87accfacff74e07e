// Picture headers are read and checked before any pixel is decoded.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/cpu_texture.h"

namespace {

std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    }
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

std::vector<uint8_t> JpegHeader(uint16_t width, uint16_t height) {
    return {0xFF,
            0xD8,
            0xFF,
            0xE0,
            0,
            4,
            'J',
            'F',  // an APP0 segment to skip
            0xFF,
            0xC0,
            0,
            11,
            8,
            static_cast<uint8_t>(height >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(width),
            1,
            1,
            0x11,
            0};
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

struct HeaderCase {
    std::vector<uint8_t> bytes;
    bool ok;
    int width, height;
    const char* error;
};

class PictureHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeader, GivesTheDeclaredSizeOrRefusesIt) {
    engine::CpuTexture::Header header;
    std::string error;
    ASSERT_EQ(engine::CpuTexture::ReadHeader(GetParam().bytes, header, error), GetParam().ok) << error;
    if (GetParam().ok) {
        EXPECT_EQ(header.width, GetParam().width);
        EXPECT_EQ(header.height, GetParam().height);
    } else {
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, PictureHeader,
                         testing::Values(HeaderCase{PngHeader(640, 480), true, 640, 480, ""},
                                         HeaderCase{JpegHeader(1024, 768), true, 1024, 768, ""},
                                         HeaderCase{PngHeader(100000, 100000), false, 0, 0,
                                                    "declares 100000 x 100000 pixels"},
                                         HeaderCase{PngHeader(16385, 2), false, 0, 0, "more than 16384 a side"},
                                         HeaderCase{PngHeader(9000, 9000), false, 0, 0, "64 Mpx"},
                                         HeaderCase{PngHeader(0, 10), false, 0, 0, "empty size"},
                                         HeaderCase{Truncated(PngHeader(1, 1), 20), false, 0, 0, "truncated"},
                                         HeaderCase{{0xFF, 0xD8, 0xFF, 0xE0, 0, 200}, false, 0, 0, "JPEG header"},
                                         HeaderCase{{'G', 'I', 'F', '8', '9', 'a'}, false, 0, 0, "not a PNG or JPEG"},
                                         HeaderCase{{}, false, 0, 0, "not a PNG or JPEG"}));

TEST(CpuTextureTest, AHugeDeclaredPictureIsRefusedBeforeDecoding) {
    std::string error;
    EXPECT_EQ(engine::CpuTexture::Decode(PngHeader(100000, 100000), error), nullptr);
    EXPECT_NE(error.find("100000 x 100000"), std::string::npos) << error;
    EXPECT_EQ(engine::CpuTexture::Create(0, 1), nullptr);
    EXPECT_EQ(engine::CpuTexture::Create(16385, 1), nullptr);
}

// A file is decoded as the format its header was checked as: a JPEG header
// over an SVG body would otherwise be drawn as the SVG, at the size the SVG
// declares rather than the size that passed the check.
TEST(CpuTextureTest, ABodyOfAnotherFormatIsNotDecodedAsThatFormat) {
    // SOI, then a frame of 257 x 257 with no zero byte, which would end the
    // text SDL_image searches for "<svg".
    std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xC0, 1, 1, 8, 1, 1, 1, 1, 3, 1, 0x11, 1};
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
        "<rect width=\"64\" height=\"64\" fill=\"red\"/></svg>";
    bytes.insert(bytes.end(), svg.begin(), svg.end());
    std::string error;
    std::unique_ptr<engine::CpuTexture> texture = engine::CpuTexture::Decode(bytes, error);
    EXPECT_EQ(texture, nullptr) << "decoded as " << texture->Width() << " x " << texture->Height();
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
}

// A chunk that declares more bytes than the file holds is refused before
// libpng reads its way through the declared length.
TEST(CpuTextureTest, AChunkLongerThanTheFileIsRefusedAndAWholeFileDecodes) {
    const std::string path = testing::TempDir() + "/cpu_texture_chunk.png";
    std::string error;
    ASSERT_TRUE(engine::CpuTexture::Create(3, 2)->SavePng(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::unique_ptr<engine::CpuTexture> decoded = engine::CpuTexture::Decode(whole, error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->Width(), 3);

    std::vector<uint8_t> bytes = whole;
    const size_t afterHeader = 8 + 12 + 13;  // the signature and the IHDR chunk
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(afterHeader), {0x1A, 0, 0, 0, 't', 'E', 'X', 't'});
    EXPECT_EQ(engine::CpuTexture::Decode(bytes, error), nullptr);
    EXPECT_NE(error.find("chunk runs past the end"), std::string::npos) << error;
}

}  // namespace
