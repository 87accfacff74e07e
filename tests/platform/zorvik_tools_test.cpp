// The general tools: e-mail and store addresses, Base64 and files, CRC-32,
// integer lists, Chinese and Japanese line breaks, shuffles, angles, strings,
// children of scene objects and the app's feature set.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/zorvik_tools.h"
#include "platform_test_support.h"
#include "shell/zorvik_app.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks the static helper functions mostly through tables of inputs and expected results, with
// the refused inputs next to the accepted ones. Helpers that act on the outside are observed
// through the host's opened addresses, the log or a temporary folder. The shuffles are random, so
// their tests repeat many rounds and check what must hold for any order. The fixtures further down
// supply a parent with six children and an empty registry of feature classes, which is shared by
// the whole process.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ZorvikToolsEmail, EscapesTheAddressTheSubjectAndTheBody) {
    engine::World world;
    ZorvikTools::RequestSendEmail("help+corsavo@example.com", "Hi there", "x+y");
    ZorvikTools::RequestSendEmail("a b@example.com", "Día 1 & 2", "line\nnext");
    // An address carrying headers of its own gets none of them.
    ZorvikTools::RequestSendEmail("help@example.com?cc=all@example.com&bcc=x", "s", "b");
    // The host keeps the addresses in the order of the requests, so the indexes below match the
    // three calls.
    const auto& urls = world.GetHost().OpenedUrls();
    ASSERT_EQ(urls.size(), 3u);
    // The plus sign stays as it is in the address but becomes %2B in the body, where some readers
    // would take a bare plus for a space.
    EXPECT_EQ(urls[0], "mailto:help+corsavo@example.com?subject=Hi%20there&body=x%2By");
    // Escaping works on the UTF-8 bytes: the accented i is two bytes and gives %C3%AD.
    EXPECT_EQ(urls[1], "mailto:a%20b@example.com?subject=D%C3%ADa%201%20%26%202&body=line%0Anext");
    // The question mark, equals sign and ampersand of the address are escaped, so the first bare
    // question mark is the one before the real subject.
    EXPECT_EQ(urls[2], "mailto:help@example.com%3Fcc%3Dall@example.com%26bcc%3Dx?subject=s&body=b");
}

TEST(ZorvikToolsRate, OpensTheAppsStorePageOnlyWithAnApplicationObject) {
    PlatformWorld shell;
    engine::LogCapture log;
    ZorvikTools::RequestRate();
    EXPECT_TRUE(shell.world.GetHost().OpenedUrls().empty());
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "ZorvikTools: RequestRate without an application object"));
    // Loading the app object sets the application instance that the rate link is taken from; the
    // call before it had none and opened nothing.
    shell.Load("Start", {{"objects", {{{"name", "App"}, {"components", {{{"type", "ShellTestApp"}}}}}}}});
    ZorvikTools::RequestRate();
    ASSERT_EQ(shell.world.GetHost().OpenedUrls().size(), 1u);
    EXPECT_EQ(shell.world.GetHost().OpenedUrls()[0], ZorvikApp::Instance()->GetAppRateLink());
}

TEST(ZorvikToolsBase64, RoundTripsAndRefusesInvalidInput) {
    // The lengths 0 to 6 cover every remainder by 3, and so no padding, one sign and two signs;
    // the last text adds characters of several bytes.
    for (std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar", "Ñandú 日本"}) {
        EXPECT_EQ(ZorvikTools::FromBase64(ZorvikTools::ToBase64(text)), text) << text;
    }
    EXPECT_EQ(ZorvikTools::ToBase64("foobar"), "Zm9vYmFy");
    // Two bytes are 16 bits, which fill three characters of 6 bits, and one padding sign brings
    // the group to four.
    EXPECT_EQ(ZorvikTools::ToBase64("fo"), "Zm8=");
    EXPECT_EQ(ZorvikTools::FromBase64("Zm8="), "fo");
    // The cases are a length that is no multiple of four, padding in the middle or at the front,
    // too much padding, and characters outside the alphabet, among them a space and a trailing
    // line end. Each gives an empty string, the same answer as for empty input, so a caller cannot
    // tell the two apart by the result.
    for (const char* invalid : {"Zm8", "Zm8=Zm8=", "Zm=8", "=Zm8", "Zm 8", "Zm8*", "Z===", "Zm9vYmFy\n"}) {
        EXPECT_EQ(ZorvikTools::FromBase64(invalid), "") << '"' << invalid << '"';
    }
}

TEST(ZorvikToolsBase64, FilesRoundTripAndFailuresWriteNothing) {
    TempDir dir;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const std::string binary("\x00\xff\x10 png\r\n", 9);
    const std::string source = dir.Write("in.bin", binary);
    // The text read back below has 11 bytes: of the 9 in the file, the one 0xFF turns into the
    // three bytes of U+FFFD.
    const std::string data = ZorvikTools::FileToBase64(source);
    // As text, the byte that is not UTF-8 reads as U+FFFD; the file itself comes back byte for byte below.
    EXPECT_EQ(ZorvikTools::FromBase64(data), std::string("\x00\xEF\xBF\xBD\x10 png\r\n", 11));

    const std::string target = dir.Path() + "/out.bin";
    // The old content has 27 bytes against 9 new ones, so a write that did not cut the file would
    // leave a tail.
    dir.Write("out.bin", "an older and longer content");
    EXPECT_TRUE(ZorvikTools::SaveFileFromBase64String(data, target));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), binary) << "replaced as a whole";

    const std::string untouched = dir.Path() + "/never.bin";
    // The input is refused before the target is opened, so not even an empty file appears.
    EXPECT_FALSE(ZorvikTools::SaveFileFromBase64String("not base64!", untouched));
    EXPECT_FALSE(std::filesystem::exists(untouched));
    // The data is good here; the write fails because missing folders are not created.
    EXPECT_FALSE(ZorvikTools::SaveFileFromBase64String(data, dir.Path() + "/no/such/folder/x.bin"));
    EXPECT_EQ(ZorvikTools::FileToBase64(""), "");
    EXPECT_EQ(ZorvikTools::FileToBase64(dir.Path() + "/missing.bin"), "");
    EXPECT_EQ(ZorvikTools::FileToBase64(dir.Path()), "") << "a folder is not a file";
}

TEST(ZorvikToolsIntegers, BigEndianAndCrc32) {
    // The bytes 01 02 03 04 come out in reverse order, the result expected on a little-endian
    // machine.
    EXPECT_EQ(static_cast<uint32_t>(ZorvikTools::ToBigEndian(0x01020304)), 0x04030201u);
    const std::array<uint8_t, 4> bytes{0xCB, 0xF4, 0x39, 0x26};
    // The first byte has its top bit set, so the int is negative; the cast compares the bit
    // pattern instead.
    EXPECT_EQ(static_cast<uint32_t>(ZorvikTools::ToIntFromBigEndian(bytes)), 0xCBF43926u);
    EXPECT_EQ(ZorvikTools::ToIntFromBigEndian(std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFE}), -2);

    struct CrcCase {
        std::string text;
        std::array<uint8_t, 4> crc;
    };
    // The checksum is stored with its highest byte first. The digits 1 to 9 are the usual check
    // input for CRC-32, with the result 0xCBF43926, and empty input gives zero.
    const CrcCase cases[] = {
        {"123456789", {0xCB, 0xF4, 0x39, 0x26}},
        {"", {0x00, 0x00, 0x00, 0x00}},
        {"a", {0xE8, 0xB7, 0xBE, 0x43}},
        {"The quick brown fox jumps over the lazy dog", {0x41, 0x4F, 0xA3, 0x39}},
    };
    for (const CrcCase& c : cases) EXPECT_EQ(ZorvikTools::Crc32(Bytes(c.text)), c.crc) << '"' << c.text << '"';
}

TEST(ZorvikToolsIntegerLists, ImplodeAndExplode) {
    EXPECT_EQ(ZorvikTools::ImplodeIntegerList(";", {4, -2}), "4;-2");
    EXPECT_EQ(ZorvikTools::ImplodeIntegerList(", ", {7}), "7");
    EXPECT_EQ(ZorvikTools::ImplodeIntegerList(";", {}), "");

    struct ExplodeCase {
        const char* text;
        std::vector<int32_t> items;
    };
    // One bad item voids the whole list: "1,,3" and "1,x" give nothing rather than the 1. Both
    // ends of the int32 range are accepted, and 2147483648, one above it, is refused. A single
    // sign may lead a number, but spaces and a second sign may not. Empty text and refused text
    // both give an empty list.
    const ExplodeCase cases[] = {
        {"1,2,3", {1, 2, 3}}, {"-2147483648,2147483647,+5", {INT32_MIN, INT32_MAX, 5}},
        {"42", {42}},         {"", {}},
        {"1,,3", {}},         {"1,x", {}},
        {"1,2,", {}},         {",1", {}},
        {"2147483648", {}},   {"1.5", {}},
        {" 1", {}},           {"+-1", {}},
    };
    for (const ExplodeCase& c : cases) {
        EXPECT_EQ(ZorvikTools::ExplodeIntegerList(',', c.text), c.items) << '"' << c.text << '"';
    }
    EXPECT_THAT(ZorvikTools::ExplodeIntegerList(';', ZorvikTools::ImplodeIntegerList(";", {9, -9, 0})),
                ElementsAre(9, -9, 0));
}

TEST(ZorvikToolsChineseText, BreaksEveryLineButNeverBeforeAClosingMark) {
    struct Case {
        const char* text;
        int perLine;
        const char* formatted;
    };
    // The count is in characters, not bytes, so the four-byte 𠀋 counts as one. A closing mark that
    // would start a line is pulled up instead: with 3 per line, 一二三」。 keeps five characters on its
    // first line. A mark inside a line counts like any other, as in 四、五. A last line that is full
    // also ends with a line break, a shorter one does not, and a count of 0 works like 1.
    const Case cases[] = {
        {"一二三四五六七", 3, "一二三\n四五六\n七"},
        {"一二三", 3, "一二三\n"},
        {"一二三。四五", 3, "一二三。\n四五"},
        {"一二三」。四五六七", 3, "一二三」。\n四五六\n七"},
        {"一二三四、五六七八", 3, "一二三\n四、五\n六七八\n"},
        {"一，二", 1, "一，\n二\n"},
        {"", 3, ""},
        {"日本語のテキスト", 4, "日本語の\nテキスト\n"},
        {"𠀋𠀋𠀋𠀋", 2, "𠀋𠀋\n𠀋𠀋\n"},
        {"一二", 0, "一\n二\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZorvikTools::FormatChineseOrJapaneseText(c.text, c.perLine), c.formatted) << c.text;
    }
}

TEST(ZorvikToolsShuffle, EveryItemLeavesItsPlace) {
    std::vector<int> two{1, 2};
    for (int i = 0; i < 20; ++i) {
        ZorvikTools::Shuffle(two);
        // With two items, both can leave their places only by swapping. The list is not reset, so
        // it is reversed after the first round and back in order after the second.
        EXPECT_THAT(two, ElementsAre(i % 2 == 0 ? 2 : 1, i % 2 == 0 ? 1 : 2));
    }
    std::vector<int> one{7};
    ZorvikTools::Shuffle(one);
    EXPECT_THAT(one, ElementsAre(7));
    // Lists of one item and of none have nowhere to move anything and must simply return.
    std::vector<int> none;
    ZorvikTools::Shuffle(none);

    for (int round = 0; round < 50; ++round) {
        std::vector<int> list(8);
        std::iota(list.begin(), list.end(), 0);
        ZorvikTools::Shuffle(list, 5);
        // The value at each place equals its index before the shuffle, so finding it there again
        // means the item did not move.
        for (int i = 0; i < 5; ++i) EXPECT_NE(list[i], i) << "item " << i << " stayed";
        EXPECT_THAT(std::vector<int>(list.begin() + 5, list.end()), ElementsAre(5, 6, 7)) << "beyond maxSize";
        // Sorting the shuffled part shows that no item was lost or doubled and that none came in
        // from beyond the first five.
        std::vector<int> sorted(list.begin(), list.begin() + 5);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4));
    }
    std::vector<int> small{0, 1, 2};
    ZorvikTools::Shuffle(small, 5);  // more than there are: all of them
    for (int i = 0; i < 3; ++i) EXPECT_NE(small[i], i);
}

TEST(ZorvikToolsShuffle, IntervalStaysInsideItsBoundsAndRefusesBadOnes) {
    const std::vector<int> original{0, 1, 2, 3, 4, 5};
    // The pairs are equal bounds, bounds in the wrong order, a first index below zero and a last
    // index one past the end. Each leaves the list as it was.
    for (auto [first, last] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{-1, 3}, std::pair{2, 6}}) {
        std::vector<int> list = original;
        ZorvikTools::ShuffleInterval(list, first, last);
        EXPECT_EQ(list, original) << first << ".." << last;
    }
    std::set<std::vector<int>> seen;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> list = original;
        // Both bounds are included: places 1 to 4 are shuffled, and 0 and 5 keep their items.
        ZorvikTools::ShuffleInterval(list, 1, 4);
        EXPECT_EQ(list[0], 0);
        EXPECT_EQ(list[5], 5);
        std::vector<int> middle(list.begin() + 1, list.begin() + 5);
        std::sort(middle.begin(), middle.end());
        EXPECT_THAT(middle, ElementsAre(1, 2, 3, 4));
        seen.insert(list);
    }
    // Four items have 24 orders, but only 9 in which none stays in place. More than 10 therefore
    // needs orders where an item keeps its place, so the rule of the plain shuffle does not hold
    // here.
    EXPECT_GT(seen.size(), 10u) << "the interval is really shuffled";
}

TEST(ZorvikToolsMisc, SubArrayInAndStrings) {
    const std::vector<int> data{1, 2, 3, 4, 5};
    EXPECT_THAT(ZorvikTools::SubArray(std::span<const int>(data), 1, 3), ElementsAre(2, 3, 4));
    // A start equal to the size is accepted when nothing is taken.
    EXPECT_THAT(ZorvikTools::SubArray(std::span<const int>(data), 5, 0), IsEmpty());
    const std::array<int, 3> values{3, 5, 8};
    EXPECT_TRUE(ZorvikTools::In(5, std::span<const int>(values)));
    EXPECT_FALSE(ZorvikTools::In(4, std::span<const int>(values)));

    EXPECT_EQ(ZorvikTools::RemovePrefix("abc", ""), "abc");
    EXPECT_EQ(ZorvikTools::RemovePrefix("abc", "ab"), "c");
    // The text occurs in the string but not at its start, so it stays; the suffix case below
    // mirrors this.
    EXPECT_EQ(ZorvikTools::RemovePrefix("abc", "bc"), "abc");
    EXPECT_EQ(ZorvikTools::RemovePrefix("ab", "abc"), "ab");
    EXPECT_EQ(ZorvikTools::RemoveSuffix("abc", "bc"), "a");
    EXPECT_EQ(ZorvikTools::RemoveSuffix("abc", ""), "abc");
    EXPECT_EQ(ZorvikTools::RemoveSuffix("abc", "ab"), "abc");
    EXPECT_EQ(ZorvikTools::RemovePrefixAndSuffix("[x]", "[", "]"), "x");
    EXPECT_EQ(ZorvikTools::RemovePrefixAndSuffix("aXa", "a", "a"), "X");
    EXPECT_EQ(ZorvikTools::RemovePrefixAndSuffix("a", "a", "a"), "")
        << "the suffix is looked for after the prefix went";

    EXPECT_EQ(ZorvikTools::GetFileNameFromPath("/data/shots/a.png"), "a.png");
    EXPECT_EQ(ZorvikTools::GetFileNameFromPath("C:\\shots\\b.png"), "b.png");
    EXPECT_EQ(ZorvikTools::GetFileNameFromPath("c.png"), "c.png");
    // A path that ends in a separator has no file name, and the answer is empty rather than the
    // folder's name.
    EXPECT_EQ(ZorvikTools::GetFileNameFromPath("/data/"), "");

    // Outside Android there is no level to report, and -1 stands for that.
    EXPECT_EQ(ZorvikTools::GetAndroidSdkLevel(), -1);
    EXPECT_FALSE(ZorvikTools::IsIosWithAppTrackingTransparencySupport());
}

TEST(ZorvikToolsSignedAngle, SignFollowsTheTurn) {
    struct Case {
        engine::Vec2 from;
        engine::Vec2 to;
        float degrees;
    };
    // Counterclockwise turns are positive. Only the directions count, not the lengths: (2,0) to
    // (1,1) is 45 degrees. Opposite vectors give +180 rather than -180, and a zero vector on
    // either side gives 0.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90},   {{0, 1}, {1, 0}, -90}, {{1, 0}, {1, 0}, 0},
        {{1, 0}, {-1, 0}, 180}, {{2, 0}, {1, 1}, 45},  {{1, 1}, {2, 0}, -45},
        {{0, 0}, {1, 0}, 0},    {{1, 0}, {0, 0}, 0},   {{0, -3}, {-1, 0}, -90},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ZorvikTools::SignedAngle(c.from, c.to), c.degrees, 1e-3f)
            << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
    }
}

class ZorvikToolsChildren : public testing::Test {
protected:
    // The world owns the parent; the reference is bound from the world, which is why the world is
    // declared first.
    ZorvikToolsChildren() : parent(world.CreateObject("List")) {
        for (int i = 0; i < 6; ++i) {
            engine::SceneObject& child = world.CreateObject("Row" + std::to_string(i), &parent);
            // The x position repeats the number in the name, so a child can later be checked
            // against its own name wherever it stands in the order.
            child.SetLocalPosition({static_cast<float>(i), 0, 0});
        }
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.Child(i).Name());
        return names;
    }
    engine::World world;
    engine::SceneObject& parent;
};

TEST_F(ZorvikToolsChildren, ShuffleKeepsEveryChildWhereItWasInTheWorld) {
    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 30; ++round) {
        ZorvikTools::ShuffleChildren(parent);
        // The frame lets work put off to its end finish before the children are read.
        world.Step(1.0 / 60);
        std::vector<std::string> names = Names();
        orders.insert(names);
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_THAT(sorted, ElementsAre("Row0", "Row1", "Row2", "Row3", "Row4", "Row5"));
        for (size_t i = 0; i < parent.ChildCount(); ++i) {
            const engine::SceneObject& child = parent.Child(i);
            // The last character of the name gives the expected position: Row3 must still be at x
            // = 3 whatever its new index is.
            EXPECT_EQ(child.LocalPosition().x, static_cast<float>(child.Name().back() - '0'));
            EXPECT_TRUE(child.ActiveInHierarchy());
        }
    }
    // Six children have 720 orders, so 30 rounds that yield 5 or fewer would mean the order hardly
    // changes.
    EXPECT_GT(orders.size(), 5u) << "the order really changes";
    EXPECT_EQ(world.FindRoot("ShuffleChildren"), nullptr) << "nothing is left behind";
}

TEST_F(ZorvikToolsChildren, ShuffleOfAnInactiveParentActivatesNothing) {
    parent.SetActive(false);
    ZorvikTools::ShuffleChildren(parent);
    for (size_t i = 0; i < parent.ChildCount(); ++i) EXPECT_FALSE(parent.Child(i).ActiveInHierarchy());
}

TEST_F(ZorvikToolsChildren, DeleteAllChildrenTakesThemAllAtTheEndOfTheFrame) {
    // A handle turns empty when its object is destroyed, while a plain pointer would not show it.
    engine::Handle<engine::SceneObject> first(&parent.Child(0));
    ZorvikTools::DeleteAllChildren(parent);
    EXPECT_FALSE(first) << "handles read as empty at once";
    // Added after the call but before the frame ends: only the children present at the call are
    // marked, so this one has to survive.
    engine::SceneObject& added = world.CreateObject("Added", &parent);
    world.Step(1.0 / 60);
    ASSERT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(&parent.Child(0), &added);
}

class FirstFeatures : public AppFeatures {
public:
    std::vector<ZorvikLanguage> GetAvailableLanguages() const override { return {ZorvikLanguage::Thai}; }
};
// Inherits the same language list as its base, so the languages alone cannot show which of the two
// classes was created.
class SecondFeatures : public FirstFeatures {};

class ZorvikToolsAppFeatures : public testing::Test {
protected:
    // The registry is static, so it is emptied before each test and again after it; classes
    // registered elsewhere or by an earlier test would change which one comes first.
    ZorvikToolsAppFeatures() { DerivedClasses<AppFeatures>::Clear(); }
    ~ZorvikToolsAppFeatures() override { DerivedClasses<AppFeatures>::Clear(); }
};

TEST_F(ZorvikToolsAppFeatures, NoneRegisteredAnswersNothingAndSaysSo) {
    engine::LogCapture log;
    EXPECT_EQ(ZorvikTools::GetDerivedAppClass<AppFeatures>(), nullptr);
    EXPECT_EQ(ZorvikTools::CreateSpecificAppFeatures(), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "ZorvikTools: no AppFeatures subclass is registered"));
}

TEST_F(ZorvikToolsAppFeatures, TheFirstRegisteredClassIsCreatedAndRepeatsDoNothing) {
    DerivedClasses<AppFeatures>::Register<FirstFeatures>("FirstFeatures");
    DerivedClasses<AppFeatures>::Register<SecondFeatures>("SecondFeatures");
    // A repeat neither adds an entry nor changes the order, so the size stays 2 and FirstFeatures
    // stays in front.
    DerivedClasses<AppFeatures>::Register<FirstFeatures>("FirstFeatures");
    EXPECT_EQ(DerivedClasses<AppFeatures>::All().size(), 2u);
    ASSERT_NE(ZorvikTools::GetDerivedAppClass<AppFeatures>(), nullptr);
    EXPECT_EQ(ZorvikTools::GetDerivedAppClass<AppFeatures>()->name, "FirstFeatures");
    std::unique_ptr<AppFeatures> features = ZorvikTools::CreateSpecificAppFeatures();
    ASSERT_NE(features, nullptr);
    const AppFeatures& made = *features;
    // On a reference to a polymorphic class typeid gives the type of the actual object, which
    // tells FirstFeatures from the class derived from it.
    EXPECT_EQ(typeid(made), typeid(FirstFeatures));
    EXPECT_THAT(features->GetAvailableLanguages(), ElementsAre(ZorvikLanguage::Thai));
}

}  // namespace
