// A run's time: its display text, its comparisons and its stored form.
#include <climits>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "game/level_time.h"

namespace {

// Checks how a run's time, held as 32-bit milliseconds, is shown, compared and stored. The display
// cases feed a table through one parameterised test. The comparisons need no world. The storage
// test saves through one LevelTime and reads the same key back through another, both meeting in
// the preference store of a live world.
struct TextCase {
    int32_t milliseconds;
    const char* text;
};
std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.milliseconds << " ms"; }

class LevelTimeText : public testing::TestWithParam<TextCase> {};

TEST_P(LevelTimeText, ShowsMinutesFromOneMinuteOnAndTheSecondsWithinTheMinute) {
    EXPECT_EQ(LevelTime(GetParam().milliseconds).AsString(), GetParam().text) << GetParam().milliseconds;
}

// Division cuts toward zero: 65432 ms is 65 s, so 1' 5'', and -65432 gives -1 and -5, a sign on
// both parts. INT32_MAX is 2147483 s, which is 35791 minutes and 23 seconds.
INSTANTIATE_TEST_SUITE_P(Cases, LevelTimeText,
                         testing::Values(TextCase{0, "0''"}, TextCase{999, "0''"}, TextCase{1000, "1''"},
                                         TextCase{59999, "59''"}, TextCase{60000, "1' 0''"}, TextCase{61000, "1' 1''"},
                                         TextCase{65432, "1' 5''"}, TextCase{119999, "1' 59''"},
                                         TextCase{600000, "10' 0''"}, TextCase{3661000, "61' 1''"},
                                         TextCase{-59999, "-59''"}, TextCase{-65432, "-1' -5''"},
                                         TextCase{INT32_MAX, "35791' 23''"}));

// A bare int is a limit in seconds: 7 means 7000 ms, which still passes, while 7001 does not.
TEST(LevelTime, ComparesWithWholeSecondsAndWithOtherTimes) {
    EXPECT_TRUE(LevelTime(7000).IsBetterOrEqualThan(7));
    EXPECT_FALSE(LevelTime(7001).IsBetterOrEqualThan(7));
    EXPECT_TRUE(LevelTime(0).IsBetterOrEqualThan(0));
    EXPECT_FALSE(LevelTime(1).IsBetterOrEqualThan(0));
    // A threshold beyond what 32 bits of milliseconds hold must not wrap round.
    EXPECT_TRUE(LevelTime(INT32_MAX).IsBetterOrEqualThan(INT_MAX));
    EXPECT_FALSE(LevelTime(1).IsBetterOrEqualThan(INT_MIN));

    EXPECT_TRUE(LevelTime(5000).IsBetterOrEqualThan(LevelTime(5000))) << "equal counts as better or equal";
    EXPECT_TRUE(LevelTime(4999).IsBetterOrEqualThan(LevelTime(5000)));
    EXPECT_FALSE(LevelTime(5001).IsBetterOrEqualThan(LevelTime(5000)));
}

TEST(LevelTime, SavesAnIntegerAndLoadsOnlyAPositiveOneAsATime) {
    engine::World world;
    engine::PrefStore& prefs = world.Prefs();
    LevelTime(12345).Save("t/saved");
    EXPECT_EQ(prefs.GetInt("t/saved", -1), 12345);

    LevelTime loaded(99);
    EXPECT_TRUE(loaded.Load("t/saved"));
    EXPECT_EQ(loaded.AsMilliseconds(), 12345);

    prefs.SetInt("t/zero", 0);
    prefs.SetInt("t/negative", -3);
    prefs.SetString("t/text", "12345");
    struct Case {
        const char* key;
        int32_t read;
    };
    // Load returns false here yet still overwrites the time, so 777 gives way to the value read.
    // Text made of digits is not parsed and reads as 0.
    for (Case c : {Case{"t/absent", 0}, Case{"t/zero", 0}, Case{"t/negative", -3}, Case{"t/text", 0}}) {
        LevelTime time(777);
        EXPECT_FALSE(time.Load(c.key)) << c.key;
        EXPECT_EQ(time.AsMilliseconds(), c.read) << c.key;
    }
}

}  // namespace
