// Which recorded transitions a listed transition matches: the same pair in
// either direction, nothing else.
#include "shell/scene_transition.h"

#include <optional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

// Runs one check per table row: a listed transition from A to B is compared with the row's
// recorded transition, and the answer must equal the row's flag. The other side is optional
// because an app may have no transition recorded, and an empty one must give false. PrintTo lets a
// failure show the row's name instead of its raw bytes.
struct MatchCase {
    const char* name;
    std::optional<SceneTransition> other;
    bool matches;
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

class SceneTransitionMatches : public testing::TestWithParam<MatchCase> {};

TEST_P(SceneTransitionMatches, AgainstAToB) {
    const SceneTransition listed("A", "B");
    EXPECT_EQ(listed.Matches(GetParam().other), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneTransitionMatches,
                         testing::Values(MatchCase{"SameDirection", SceneTransition("A", "B"), true},
                                         MatchCase{"OppositeDirection", SceneTransition("B", "A"), true},
                                         MatchCase{"OtherTarget", SceneTransition("A", "C"), false},
                                         MatchCase{"OtherSource", SceneTransition("C", "B"), false},
                                         MatchCase{"SameSceneBothEnds", SceneTransition("A", "A"), false},
                                         MatchCase{"NamesDifferInCase", SceneTransition("a", "b"), false},
                                         MatchCase{"NoTransition", std::nullopt, false}),
                         [](const testing::TestParamInfo<MatchCase>& paramInfo) {
                             // These names become part of the test names, so each must be unique
                             // and made of letters, digits or underscores.
                             return std::string(paramInfo.param.name);
                         });

}  // namespace
