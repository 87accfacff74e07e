// Pictures turned upright, resampled, saved and cut into sprites, checked by
// the colours of their corners.
#include "widgets/zorvik_texture_tools.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "widgets/sprite_collection.h"

namespace {

using engine::Color;
using engine::CpuTexture;

// Covers the path a picture takes from a file to sprites. One small picture with known colours
// feeds most of the tests, which turn it, resample it, save it and load it back. Two parameterised
// suites run one body over a table of cases, for the orientations and for the sprite sheets. The
// file tests save the picture into a temporary folder first and then load from it. Bad input is
// expected to come back as a null pointer, false, an empty optional or an error text.
const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1}, BLACK{0, 0, 0, 1};

// 3 x 2, as seen: top row red, green, blue; bottom row white, black, red.
std::unique_ptr<CpuTexture> Picture() {
    // Red sits in two opposite corners, top left and bottom right, so a red corner alone does not
    // tell which way the picture was turned. The white and blue corners and the unequal sides
    // settle it.
    auto t = CpuTexture::Create(3, 2);
    const Color rows[2][3] = {{RED, GREEN, BLUE}, {WHITE, BLACK, RED}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) t->SetPixel(x, y, rows[y][x]);
    }
    return t;
}

// One orientation with the size and three corners it must give. Each colour triple occurs twice in
// the table, once at 3 x 2 and once at 2 x 3: red, blue, white is both NORMAL and TRANSVERSE. The
// size is therefore as much a part of the check as the corners.
struct Turn {
    ExifOrientation orientation;
    int width, height;
    Color topLeft, topRight, bottomLeft;
};

class Orientation : public testing::TestWithParam<Turn> {};

// A photo stored sideways comes out upright: for 6 the stored picture is
// turned a quarter clockwise, so its bottom left corner (white) ends top left.
TEST_P(Orientation, PutsTheRightCornerOnTop) {
    auto turned = ZorvikTextureTools::ApplyOrientation(*Picture(), GetParam().orientation);
    // Fatal checks come first, because the corner lookups below dereference the result and take
    // their coordinates from its size.
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(turned->Width(), GetParam().width);
    ASSERT_EQ(turned->Height(), GetParam().height);
    const int w = turned->Width(), h = turned->Height();
    EXPECT_EQ(turned->GetPixel(0, 0), GetParam().topLeft);
    EXPECT_EQ(turned->GetPixel(w - 1, 0), GetParam().topRight);
    EXPECT_EQ(turned->GetPixel(0, h - 1), GetParam().bottomLeft);
}

// The first four cases keep 3 x 2 and the last four swap the sides to 2 x 3. For TRANSPOSE the
// rows become columns: the stored top row red, green, blue runs down the left side, so blue ends
// bottom left and white top right.
INSTANTIATE_TEST_SUITE_P(Exif, Orientation,
                         testing::Values(Turn{ExifOrientation::ORIENTATION_NORMAL, 3, 2, RED, BLUE, WHITE},
                                         Turn{ExifOrientation::ORIENTATION_FLIP_HORIZONTAL, 3, 2, BLUE, RED, RED},
                                         Turn{ExifOrientation::ORIENTATION_ROTATE_180, 3, 2, RED, WHITE, BLUE},
                                         Turn{ExifOrientation::ORIENTATION_FLIP_VERTICAL, 3, 2, WHITE, RED, RED},
                                         Turn{ExifOrientation::ORIENTATION_TRANSPOSE, 2, 3, RED, WHITE, BLUE},
                                         Turn{ExifOrientation::ORIENTATION_ROTATE_90, 2, 3, WHITE, RED, RED},
                                         Turn{ExifOrientation::ORIENTATION_TRANSVERSE, 2, 3, RED, BLUE, WHITE},
                                         Turn{ExifOrientation::ORIENTATION_ROTATE_270, 2, 3, BLUE, RED, RED}));

TEST(TextureToolsTest, ARotatedPhotoLoadsUprightFromAFile) {
    TempDir dir;
    std::string file = dir.Path() + "/photo.png";
    // The temporary picture lives until the end of the whole expression, so the raw pointer stays
    // valid during the save.
    ASSERT_TRUE(ZorvikTextureTools::SaveTextureAsPng(Picture().get(), file));
    auto upright = ZorvikTextureTools::LoadTexture(file, ExifOrientation::ORIENTATION_ROTATE_90);
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->Width(), 2);
    EXPECT_EQ(upright->Height(), 3);
    EXPECT_EQ(upright->GetPixel(0, 0), WHITE);
    EXPECT_EQ(upright->GetPixel(0, 2), RED);  // the stored picture's bottom right
    // EXIF defines orientations 1 to 8. A value outside them, here 12, must still load the
    // picture, unturned, with its stored width of 3.
    auto asStored = ZorvikTextureTools::LoadTexture(file, static_cast<ExifOrientation>(12));
    ASSERT_NE(asStored, nullptr);
    EXPECT_EQ(asStored->Width(), 3);
    EXPECT_EQ(ZorvikTextureTools::LoadTexture(dir.Path() + "/missing.png"), nullptr);
    // A folder in place of a file must give null as well, just like a missing file.
    EXPECT_EQ(ZorvikTextureTools::LoadTexture(dir.Path()), nullptr);
}

TEST(TextureToolsTest, TheWholeWindowResamplesAndAWiderOneLeavesABorder) {
    // One colour throughout, so blending between neighbouring pixels cannot change the result and
    // only the window's edges matter.
    auto source = CpuTexture::Create(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) source->SetPixel(x, y, GREEN);
    }
    // The last four arguments are the window on the source, from 0 to 1 on both axes. The first
    // and last pixels land exactly on its edges, which count as inside, so the border colour must
    // not show at (7, 7).
    auto same = ZorvikTextureTools::CreateTexture(8, 8, source.get(), BLACK, 0, 1, 0, 1);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetPixel(0, 0), GREEN);
    EXPECT_EQ(same->GetPixel(7, 7), GREEN);

    // The window is twice as wide as the source and centred on it. Pixels 2 and 6 fall exactly on
    // 0 and 1 and still count as inside.
    auto framed = ZorvikTextureTools::CreateTexture(9, 9, source.get(), BLACK, -0.5f, 1.5f, -0.5f, 1.5f);
    ASSERT_NE(framed, nullptr);
    // u = 2 x / 8 - 0.5: x = 0, 1 are outside, 2..6 inside, 7, 8 outside.
    EXPECT_EQ(framed->GetPixel(1, 4), BLACK);
    EXPECT_EQ(framed->GetPixel(2, 4), GREEN);
    EXPECT_EQ(framed->GetPixel(6, 4), GREEN);
    EXPECT_EQ(framed->GetPixel(7, 4), BLACK);
    // The same rule on the other axis: row 1 lies at 2 * 1 / 8 - 0.5 = -0.25, above the source.
    EXPECT_EQ(framed->GetPixel(4, 1), BLACK);
}

TEST(TextureToolsTest, OnePixelSidesSampleTheCentreAndBadSizesGiveNothing) {
    auto source = Picture();
    // A side of one pixel has no first-to-last span to divide by, so it takes the middle of the
    // window: 0.5 across three columns is the green one.
    auto column = ZorvikTextureTools::CreateTexture(1, 2, source.get(), BLUE, 0, 1, 0, 1);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetPixel(0, 0), GREEN);  // the top row's middle
    auto dot = ZorvikTextureTools::CreateTexture(1, 1, source.get(), BLUE, 0, 1, 0, 1);
    ASSERT_NE(dot, nullptr);
    // The centre of two rows lies between green and black, so the exact colour is left open. The
    // test only rules out blue, the border colour.
    EXPECT_NE(dot->GetPixel(0, 0), BLUE);
    EXPECT_EQ(ZorvikTextureTools::CreateTexture(0, 4, source.get(), BLUE, 0, 1, 0, 1), nullptr);
    EXPECT_EQ(ZorvikTextureTools::CreateTexture(-3, 4, source.get(), BLUE, 0, 1, 0, 1), nullptr);
    // Sizes have an upper limit as well as a lower one, and 20000 is past it.
    EXPECT_EQ(ZorvikTextureTools::CreateTexture(20000, 4, source.get(), BLUE, 0, 1, 0, 1), nullptr);
    EXPECT_EQ(ZorvikTextureTools::CreateTexture(4, 4, nullptr, BLUE, 0, 1, 0, 1), nullptr);
}

TEST(TextureToolsTest, AFailedSaveKeepsTheOldFile) {
    TempDir dir;
    std::string file = dir.Path() + "/keep.png";
    ASSERT_TRUE(ZorvikTextureTools::SaveTextureAsPng(Picture().get(), file));
    auto before = std::filesystem::file_size(file);
    // Saving does not create missing folders; it reports failure instead.
    EXPECT_FALSE(ZorvikTextureTools::SaveTextureAsPng(Picture().get(), dir.Path() + "/no/such/folder/x.png"));
    // A null picture must be refused before the existing file is touched. The check below compares
    // the file's size, not its bytes.
    EXPECT_FALSE(ZorvikTextureTools::SaveTextureAsPng(nullptr, file));
    EXPECT_EQ(std::filesystem::file_size(file), before);
    std::shared_ptr<const CpuTexture> shared = Picture();
    auto sprite = ZorvikTextureTools::TextureToSprite(shared, {0.5f, 0});
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->rect.width, 3);
    EXPECT_FALSE(ZorvikTextureTools::TextureToSprite(nullptr, {}).has_value());
}

// A sheet's JSON text, the number of sprites it must yield and the error it must report.
struct SheetCase {
    const char* json;
    int count;
    const char* error;  // part of the message, "" for none
};

class SpriteSheet : public testing::TestWithParam<SheetCase> {};

TEST_P(SpriteSheet, LoadsOrNamesTheFileAndPlace) {
    TempDir dir;
    ASSERT_TRUE(ZorvikTextureTools::SaveTextureAsPng(Picture().get(), dir.Path() + "/sheet.png"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the sheet is read back.
    std::ofstream(dir.Path() + "/sheet.json") << GetParam().json;
    // The first argument is the real path and the second the name used in messages, which is why
    // the expected errors start with sprites/sheet.json and not with the temporary folder.
    SpriteCollection sheet = SpriteCollection::FromFile(dir.Path() + "/sheet.json", "sprites/sheet.json");
    EXPECT_EQ(sheet.GetCount(), GetParam().count);
    if (*GetParam().error == '\0') {
        EXPECT_EQ(sheet.LoadError(), "");
    } else {
        EXPECT_NE(sheet.LoadError().find(GetParam().error), std::string::npos) << sheet.LoadError();
    }
    EXPECT_FALSE(sheet.GetAt(-1).has_value());
    // The count is the first index past the end. For a sheet that failed it is 0, so this also
    // checks that nothing can be fetched from it.
    EXPECT_FALSE(sheet.GetAt(sheet.GetCount()).has_value());
}

// The picture is 3 x 2. In the good sheet the rectangles span columns 0 to 1 and column 2, ending
// exactly at the edge, and name and pivot may each be left out. In the second case a rectangle
// starts at 2 and is 2 wide, so it would end at 4. The pointers in the messages count from 0:
// /rect/3 is the fourth number, given as a string.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SpriteSheet,
    testing::Values(SheetCase{R"({"image": "sheet.png", "sprites": [{"name": "a", "rect": [0, 0, 2, 2]},
                   {"rect": [2, 0, 1, 2], "pivot": [0, 1]}]})",
                              2, ""},
                    SheetCase{R"({"image": "sheet.png", "sprites": [{"rect": [2, 0, 2, 2]}]})", 0,
                              "sprites/sheet.json: /sprites/0/rect: the rectangle leaves the 3 x 2 picture"},
                    SheetCase{R"({"image": "sheet.png", "sprites": [{"rect": [0, 0, 1, "2"]}]})", 0,
                              "sprites/sheet.json: /sprites/0/rect/3: expected a number"},
                    SheetCase{R"({"image": "sheet.png", "sprites": [{"rect": [0, 0, 1, 1], "size": 2}]})", 0,
                              "/sprites/0/size: unknown field \"size\""},
                    SheetCase{R"({"image": "../sheet.png", "sprites": []})", 0,
                              "/image: must name a file beside the sheet"},
                    SheetCase{R"({"image": "none.png", "sprites": []})", 0, "/image: none.png"},
                    SheetCase{R"({"image": "sheet.png", "sprites": [)", 0, "sprites/sheet.json: is not valid JSON"}));

}  // namespace
