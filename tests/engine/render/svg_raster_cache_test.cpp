// Rasterised SVG art kept on disk: the size read from the root tag, entries
// found again only for the same file and size, damaged entries ignored and
// written afresh, a folder that cannot be written costing nothing but time.
#include "engine/render/svg_raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/user_folders.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/texture_cache.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// An empty size means the text must be refused, not that it has a size of zero.
struct SizeCase {
    const char* name;
    const char* text;
    std::optional<engine::Vec2> size;
};

class SvgSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SvgSizeTest, ReadsTheRootTagAsTheRendererWould) {
    const SizeCase& c = GetParam();
    std::optional<engine::Vec2> size = engine::ParseSvgSize(c.text);
    // Stops the test on a mismatch, so the expected size is read below only when there is one.
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.text;
    if (size) {
        EXPECT_EQ(size->x, c.size->x) << c.text;
        EXPECT_EQ(size->y, c.size->y) << c.text;
    }
}

// Fractions round up, each side by itself: 10.2 by 3.01 gives 11 by 4. A missing or zero width
// falls back to the last two numbers of the viewBox, so width 0 with "0 0 8 6" gives 8 by 6. A
// percentage does not fall back: it gives no size even with a usable viewBox. Attribute names must
// match whole, or stroke-width="3" would be taken for the width.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSizeTest,
    testing::Values(
        SizeCase{"WidthAndHeight", R"(<svg xmlns="x" width="120" height="80">)", engine::Vec2{120, 80}},
        SizeCase{"FractionsRoundUp", R"(<svg width="10.2" height='3.01'>)", engine::Vec2{11, 4}},
        SizeCase{"PixelUnits", R"(<svg width="64px" height="32px">)", engine::Vec2{64, 32}},
        SizeCase{"SpacesAroundTheEquals", "<svg\n\twidth = \"7\"  height\t=\t'9'>", engine::Vec2{7, 9}},
        SizeCase{"ViewBoxWhenNoWidth", R"(<svg viewBox="0 0 300 150">)", engine::Vec2{300, 150}},
        SizeCase{"ViewBoxWithCommas", R"(<svg viewBox="0,0,30,15">)", engine::Vec2{30, 15}},
        SizeCase{"ViewBoxWhenWidthIsZero", R"(<svg width="0" height="5" viewBox="0 0 8 6">)", engine::Vec2{8, 6}},
        SizeCase{"OtherAttributesEndingInWidthDoNotCount",
                 R"(<svg stroke-width="3" data-height="4" viewBox="0 0 20 10">)", engine::Vec2{20, 10}},
        SizeCase{"OnlyTheRootTagCounts", R"(<?xml version="1.0"?><svg viewBox="0 0 5 5"><rect width="99"/>)",
                 engine::Vec2{5, 5}},
        SizeCase{"PercentagesAreNoSize", R"(<svg width="100%" height="100%" viewBox="0 0 5 5">)", std::nullopt},
        SizeCase{"AUnitInsideTheViewBoxEndsIt", R"(<svg viewBox="0 0 30px 15">)", std::nullopt},
        SizeCase{"NegativeAndNoViewBox", R"(<svg width="-4" height="4">)", std::nullopt},
        SizeCase{"InfinityIsNoNumber", R"(<svg width="inf" height="4">)", std::nullopt},
        SizeCase{"HugeIsNoNumber", R"(<svg width="1e60" height="4">)", std::nullopt},
        SizeCase{"UnclosedTag", R"(<svg width="4" height="4")", std::nullopt},
        SizeCase{"NoSvgTag", R"(<html width="4" height="4">)", std::nullopt}),
    [](const testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

TEST(ContentHashTest, EveryByteAndTheLengthCount) {
    std::string text = "<svg width=\"4\" height=\"4\"><rect fill=\"#ff0000\"/></svg>";
    const uint64_t hash = engine::ContentHash(text);
    // The same bytes through a view must hash alike: only the content counts, not the object
    // holding it.
    EXPECT_EQ(engine::ContentHash(std::string_view(text.data(), text.size())), hash);
    // Flips the lowest bit of one byte at a time and leaves the length alone, so a hash that
    // skipped any position would be caught at that byte.
    for (size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] ^= 1;
        EXPECT_NE(engine::ContentHash(changed), hash) << "byte " << i;
    }
    // A zero byte at the end adds nothing to a plain sum of bytes, so the length has to count as
    // well.
    EXPECT_NE(engine::ContentHash(text + '\0'), hash);
    // The one-byte string is built by count, since a literal "\0" would be read as a C string and
    // end up empty.
    EXPECT_NE(engine::ContentHash(""), engine::ContentHash(std::string(1, '\0')));
}

// The circle leaves the corners unpainted and has soft edges, so comparing its pixels covers more
// than one flat colour.
const char* const RED = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                        R"(<circle cx="5" cy="5" r="4" fill="#ff0000"/></svg>)";
// Fills the whole picture, so the middle pixel is this blue at whatever size it is drawn.
const char* const BLUE = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                         R"(<rect width="10" height="10" fill="#0000ff"/></svg>)";

// The caller owns the surface returned and must free it; it is null if the text cannot be drawn.
// The stream only points at the text and is not closed by the loader, so it is closed here.
SDL_Surface* Rasterise(const char* svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg, static_cast<int>(std::strlen(svg)));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

// A failed ASSERT leaves only this helper, not the test that called it, which carries on with its
// next line.
void ExpectSamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->format->format, b->format->format);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    for (int y = 0; y < a->h; ++y) {
        // Compares the visible part of each row, 4 bytes a pixel, so 96 bytes for a width of 24.
        // Bytes between there and the pitch are padding and may differ between equal pictures.
        ASSERT_EQ(std::memcmp(static_cast<const char*>(a->pixels) + static_cast<ptrdiff_t>(y) * a->pitch,
                              static_cast<const char*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch,
                              static_cast<size_t>(a->w) * 4),
                  0)
            << "row " << y;
    }
}

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened reads as empty.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
// the statement and the next read sees the new bytes.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// temp must come before cache, whose path is built from it. Neither level of the cache's folder
// exists at the start, so the first Store has to create both.
class SvgRasterCacheTest : public testing::Test {
protected:
    TempDir temp;
    engine::SvgRasterCache cache{temp.Path() + "/cache/corsavo"};
};

TEST_F(SvgRasterCacheTest, AnEntryComesBackPixelForPixelForTheSameTextAndSizeOnly) {
    SDL_Surface* drawn = Rasterise(RED, 24, 24);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(cache.Find(RED, 24, 24), nullptr);
    ASSERT_TRUE(cache.Store(RED, *drawn));  // creates the folders it needs
    SDL_Surface* kept = cache.Find(RED, 24, 24);
    ExpectSamePixels(drawn, kept);
    // One pixel less in height is already another entry: there is no scaling from a near size.
    EXPECT_EQ(cache.Find(RED, 24, 23), nullptr);
    EXPECT_EQ(cache.Find(BLUE, 24, 24), nullptr);
    // Nothing but the entry is left in the folder: the temporary file was renamed.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cache.Folder())) names.push_back(entry.path().filename());
    // Compares the whole listing, so a stray file fails the test as surely as a missing entry.
    EXPECT_EQ(names, std::vector<std::string>{fs::path(cache.EntryPath(RED, 24, 24)).filename()});
    // Find hands over a surface of its own, which the caller frees just like the drawn one.
    SDL_FreeSurface(kept);
    SDL_FreeSurface(drawn);
}

TEST_F(SvgRasterCacheTest, ADamagedEntryIsIgnoredAndWrittenAfresh) {
    SDL_Surface* drawn = Rasterise(RED, 16, 16);
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(cache.Store(RED, *drawn));
    const std::string path = cache.EntryPath(RED, 16, 16);
    const std::string good = ReadAll(path);
    // An entry is a 48-byte header and then 4 bytes a pixel, here 48 + 1024 = 1072. The offsets
    // used for the damage below rely on this layout.
    ASSERT_EQ(good.size(), 48u + 16 * 16 * 4);

    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flippedPixel = good;
    // Byte 565: past the header, 8 rows of 64 bytes down and 5 bytes in, which is the second pixel
    // of that row. One bit flips and the length stays right, so only a check of the content can
    // notice.
    flippedPixel[48 + 16 * 4 * 8 + 5] ^= 0x40;
    std::string flippedMagic = good;
    flippedMagic[0] = 'X';
    std::string otherSize = good;
    // Changes 16 to 17 with the file's length untouched, so the header no longer agrees with the
    // size asked for.
    otherSize[16] = 17;  // the width field
    // The lengths tried are 0, 1071, 48 and 1073 bytes, and then three entries of the right length
    // with wrong content. Each round ends with a good entry, so one kind of damage does not carry
    // over to the next.
    for (const Damage& d : {Damage{"empty", ""}, Damage{"cut short", good.substr(0, good.size() - 1)},
                            Damage{"header only", good.substr(0, 48)}, Damage{"one byte too many", good + 'x'},
                            Damage{"a pixel changed", flippedPixel}, Damage{"not an entry", flippedMagic},
                            Damage{"another size in its header", otherSize}}) {
        WriteAll(path, d.bytes);
        EXPECT_EQ(cache.Find(RED, 16, 16), nullptr) << d.what;
        // The damaged file is still there at this point, so Store has to replace it and not take
        // it for a finished entry.
        ASSERT_TRUE(cache.Store(RED, *drawn)) << d.what;
        SDL_Surface* kept = cache.Find(RED, 16, 16);
        ExpectSamePixels(drawn, kept);
        SDL_FreeSurface(kept);
    }
    SDL_FreeSurface(drawn);
}

TEST_F(SvgRasterCacheTest, AFolderThatCannotBeMadeOrReadIsNoError) {
    SDL_Surface* drawn = Rasterise(BLUE, 8, 8);
    ASSERT_NE(drawn, nullptr);
    // Below a file no folder can be made, whoever runs the test (root included).
    const std::string file = temp.Write("a-file", "x");
    // The cache's folder would lie inside a regular file, so creating it fails whatever the
    // permissions are.
    engine::SvgRasterCache blocked(file + "/corsavo");
    EXPECT_FALSE(blocked.Store(BLUE, *drawn));
    EXPECT_EQ(blocked.Find(BLUE, 8, 8), nullptr);
    // A cache made without a folder behaves the same way: storing reports false and finding gives
    // null.
    engine::SvgRasterCache none;
    EXPECT_FALSE(none.Store(BLUE, *drawn));
    EXPECT_EQ(none.Find(BLUE, 8, 8), nullptr);
    SDL_FreeSurface(drawn);
}

/// The colour of the middle pixel of a texture, drawn onto a small offscreen screen.
uint32_t Middle(engine::OffscreenScreen& screen, SDL_Texture* texture) {
    SDL_Renderer* r = screen.Renderer();
    // Clears to black first, so a texture that failed to draw gives 0 and not the colour left by
    // an earlier draw.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // With no rectangles given, the texture is stretched over the whole screen. On the 9 by 9
    // screen used here, (4, 4) is the exact middle.
    SDL_RenderCopy(r, texture, nullptr, nullptr);
    SDL_Rect middle{4, 4, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(r, &middle, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    // Drops the alpha byte, so that red compares as 0xff0000 and blue as 0x0000ff.
    return pixel & 0xffffffu;
}

TEST_F(SvgRasterCacheTest, TheTextureCacheDrawsFromTheDiskAndRewritesWhatItCannotUse) {
    std::string error;
    auto screen = engine::OffscreenScreen::Create(9, 9, error);
    ASSERT_NE(screen, nullptr) << error;
    const std::string art = temp.Write("art/square.svg", BLUE);
    // A copy each time: every cache below resolves the same file.
    auto resolve = [&art](const std::string&) { return art; };  // NOLINT(performance-no-automatic-move)

    // Entries are kept at the rounded size, not the size asked for, so the test needs it to find
    // and plant entries under the same key.
    int size = engine::TextureCache::RoundedSize(9);
    {
        // Each TextureCache lives in a block of its own. The next one starts with no textures in
        // memory and has to go to the disk or to the picture.
        engine::TextureCache textures(screen->Renderer(), resolve);
        textures.SetDiskCacheFolder(cache.Folder());
        ASSERT_EQ(Middle(*screen, textures.Get("art/square.svg", 9, 9)), 0x0000ffu);
    }
    const std::string entry = cache.EntryPath(BLUE, size, size);
    ASSERT_TRUE(fs::exists(entry)) << "the first draw keeps its pixels";

    // Proof that a later cache reads the entry instead of rasterising: an
    // entry for this file holding other pixels is what it draws.
    SDL_Surface* red = Rasterise(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)",
        size, size);
    ASSERT_NE(red, nullptr);
    // Stored under the blue picture's text but holding red pixels, so red on the screen can only
    // have come from the entry.
    ASSERT_TRUE(cache.Store(BLUE, *red));
    {
        engine::TextureCache textures(screen->Renderer(), resolve);
        textures.SetDiskCacheFolder(cache.Folder());
        EXPECT_EQ(Middle(*screen, textures.Get("art/square.svg", 9, 9)), 0xff0000u);
    }

    // A damaged entry is rasterised again, and the entry is whole once more.
    std::string bytes = ReadAll(entry);
    WriteAll(entry, bytes.substr(0, bytes.size() / 2));
    {
        engine::TextureCache textures(screen->Renderer(), resolve);
        textures.SetDiskCacheFolder(cache.Folder());
        EXPECT_EQ(Middle(*screen, textures.Get("art/square.svg", 9, 9)), 0x0000ffu);
    }
    // The truncated file would give null here, so a surface shows that the draw above wrote the
    // entry anew.
    SDL_Surface* rewritten = cache.Find(BLUE, size, size);
    ASSERT_NE(rewritten, nullptr);
    SDL_FreeSurface(rewritten);

    // An edited picture never meets the old pixels.
    ASSERT_TRUE(cache.Store(BLUE, *red));
    SDL_FreeSurface(red);
    // The extra newline leaves the picture looking the same but changes its text, and so its key.
    // The red entry just planted under the old text must not be found, which leaves blue as the
    // right colour.
    WriteAll(art, std::string(BLUE) + "\n");
    {
        engine::TextureCache textures(screen->Renderer(), resolve);
        textures.SetDiskCacheFolder(cache.Folder());
        EXPECT_EQ(Middle(*screen, textures.Get("art/square.svg", 9, 9)), 0x0000ffu);
    }
}

TEST(UserCacheFolderTest, FollowsXdgCacheHomeElseHome) {
    // Puts an environment variable back when the test ends, even after a failure, so that other
    // tests in the process see what was there before.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
        explicit Saved(const char* n) : name(n) {
            // Copies the text, because the pointer from getenv may not survive a later setenv. A
            // variable that is not set leaves value empty, which is different from one set to "".
            if (const char* v = std::getenv(n)) value = v;
        }
        ~Saved() {
            // A variable that was unset is removed again rather than set to an empty string.
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    } xdg("XDG_CACHE_HOME"), home("HOME");

    setenv("HOME", "/home/player", 1);
    // The slash at the end must not be doubled in the result.
    setenv("XDG_CACHE_HOME", "/tmp/cache/", 1);
    EXPECT_EQ(engine::UserCacheFolder("someapp"), "/tmp/cache/someapp");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored
    EXPECT_EQ(engine::UserCacheFolder("someapp"), "/home/player/.cache/someapp");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(engine::UserCacheFolder("someapp"), "/home/player/.cache/someapp");
    // With neither variable set there is no base folder, and the answer is an empty string rather
    // than a relative path.
    unsetenv("HOME");
    EXPECT_EQ(engine::UserCacheFolder("someapp"), "");
}

}  // namespace
