// Numbers and vectors as text, and the description of a file to open.
#include "widgets/conversions.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "widgets/file_open_helper.h"

namespace {

// Feeds texts to the number, vector and file description readers and checks both the accepted form
// and what comes back otherwise. The number readers take a fallback and return it whole when any
// part of the text is wrong, so each fallback here differs from what the text could give. The
// writers are checked by reading their output back. The file description has no fallback and ends
// up with an empty path and extension.
struct VectorCase {
    const char* text;
    bool parses;
};

class Vector3Parsing : public testing::TestWithParam<VectorCase> {};

TEST_P(Vector3Parsing, NeedsExactlyThreeNumbersBetweenSingleSpaces) {
    const engine::Vec3 fallback{7, 8, 9};
    engine::Vec3 v = Conversions::StringToVector3(GetParam().text, fallback);
    if (GetParam().parses) {
        EXPECT_EQ(v.x, 1);
        EXPECT_EQ(v.y, 2);
        EXPECT_EQ(v.z, 3.5f);
    } else {
        // For "1 2 x" the first two numbers are good, yet x is still 7, so no half-read vector
        // gets out.
        EXPECT_EQ(v.x, 7) << GetParam().text;
        EXPECT_EQ(v.z, 9);
    }
}

// Fields are split at each single space, so a doubled, leading or trailing space breaks the count
// of three. The words inf and nan, a leading plus and a decimal comma are refused too, though some
// number parsers accept them.
INSTANTIATE_TEST_SUITE_P(Texts, Vector3Parsing,
                         testing::Values(VectorCase{"1 2 3.5", true}, VectorCase{"1  2 3.5", false},
                                         VectorCase{"1 2 3.5 ", false}, VectorCase{" 1 2 3.5", false},
                                         VectorCase{"1 2", false}, VectorCase{"1 2 3.5 4", false},
                                         VectorCase{"1 2 x", false}, VectorCase{"1,0 2 3.5", false},
                                         VectorCase{"1 2 inf", false}, VectorCase{"1 2 nan", false},
                                         VectorCase{"+1 2 3.5", false}, VectorCase{"", false}));

TEST(ConversionsTest, TwoNumbersMakeAFlatVectorAndFourAQuaternion) {
    // The type of the fallback selects the two-number form, and z is then 0.
    engine::Vec3 flat = Conversions::StringToVector3("0.5 -2", engine::Vec2{3, 4});
    EXPECT_EQ(flat.x, 0.5f);
    EXPECT_EQ(flat.y, -2);
    EXPECT_EQ(flat.z, 0);
    // A third number is one too many for this form, so the result is the fallback 3, 4 with z at
    // 0.
    engine::Vec3 fallback = Conversions::StringToVector3("0.5 -2 1", engine::Vec2{3, 4});
    EXPECT_EQ(fallback.x, 3);
    EXPECT_EQ(fallback.z, 0);
    EXPECT_EQ(Conversions::StringToQuaternion("0 0 0.7071 0.7071", {}), (Quaternion{0, 0, 0.7071f, 0.7071f}));
    EXPECT_EQ(Conversions::StringToQuaternion("0 0 1", {1, 2, 3, 4}), (Quaternion{1, 2, 3, 4}));
}

TEST(ConversionsTest, WrittenNumbersReadBackExactlyWithAPoint) {
    // The values include a fraction with no exact binary form, a very small number and the largest
    // finite float, where too few digits would show.
    for (float f : {0.1f, -1234.5678f, 1e-30f, 3.4028235e38f, 0.0f}) {
        std::string text = Conversions::Vector2ToString({f, f});
        // A comma from the locale would make the text unreadable to the parser, which refuses
        // "1,0".
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        engine::Vec3 back = Conversions::StringToVector3(text, engine::Vec2{1, 1});
        EXPECT_EQ(back.x, f) << text;
    }
    EXPECT_EQ(Conversions::Vector3ToString({1, 0.5f, -2}), "1 0.5 -2");
    EXPECT_EQ(Conversions::QuaternionToString({0, 0, 0, 1}), "0 0 0 1");
    // Infinity is written as 0, since the reader would refuse the word and drop the whole vector.
    EXPECT_EQ(Conversions::Vector2ToString({std::numeric_limits<float>::infinity(), 1}), "0 1");
}

TEST(ConversionsTest, IntegersAreWholeDecimalThirtyTwoBitNumbers) {
    EXPECT_EQ(Conversions::StringToInt("-42", 5), -42);
    // This is one above the largest 32-bit integer, so it gives the fallback and does not wrap to
    // a negative number.
    EXPECT_EQ(Conversions::StringToInt("2147483648", 5), 5);
    EXPECT_EQ(Conversions::StringToInt(" 1", 5), 5);
    EXPECT_EQ(Conversions::StringToInt("+1", 5), 5);
    // Neither 0, from stopping at the x, nor 16, from reading it as hex, is accepted.
    EXPECT_EQ(Conversions::StringToInt("0x10", 5), 5);
    EXPECT_EQ(Conversions::StringToInt("", 5), 5);
    EXPECT_EQ(Conversions::IntToString(-7), "-7");
}

struct FileCase {
    const char* text;
    const char* path;
    const char* extension;
};

class FileDescription : public testing::TestWithParam<FileCase> {};

// Text before the star is the extension and text after it is the path.
TEST_P(FileDescription, SplitsAtTheOneStar) {
    FileOpenHelperFileData data = FileOpenHelperFileData::CreateFromString(GetParam().text);
    EXPECT_EQ(data.Path(), GetParam().path);
    EXPECT_EQ(data.OriginalExtension(), GetParam().extension);
}

// With nothing before the star the extension comes from the file name in lower case, JPG giving
// jpg. A given one wins over the name, so PNG before a.jpg gives png. The dot in folder.d belongs
// to a directory and does not count. No star, or two, leaves both parts empty.
INSTANTIATE_TEST_SUITE_P(Texts, FileDescription,
                         testing::Values(FileCase{"*/sdcard/My.Photos/IMG_01.JPG", "/sdcard/My.Photos/IMG_01.JPG",
                                                  "jpg"},
                                         FileCase{"PNG*/tmp/a.jpg", "/tmp/a.jpg", "png"},
                                         FileCase{"*/tmp/folder.d/noext", "/tmp/folder.d/noext", ""},
                                         FileCase{"/tmp/a.png", "", ""}, FileCase{"a*b*c", "", ""}));

}  // namespace
