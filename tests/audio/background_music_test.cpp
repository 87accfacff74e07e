// The music's state machine: a request fades in from silence, a new request
// fades the old piece out from wherever its volume is, stopping drops what
// waits, the sound switch gates requests, and frozen game time freezes fades.
#include <cmath>

#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace {

using State = ZorvikAudioManager::BackgroundMusicState;

class BackgroundMusic : public testing::Test {
protected:
    void SetUp() override {
        // Start also runs the first frame, in which the app builds the channels. The pieces can be
        // registered only after it, since it is what sets the manager.
        w.Start(2);
        first = w.manager->RegisterBackgroundMusic("First", MakeClip("first", 30));
        second = w.manager->RegisterBackgroundMusic("Second", MakeClip("second", 30));
    }
    float Volume() const { return w.Music().Volume(); }
    State MusicState() const { return w.manager->MusicState(); }
    /// Frames of 1/60 s: a fade-in overshoots its volume by up to one frame's change.
    void Run(double seconds) {
        // Rounded because a product such as 0.6 * 60 may land just below 36, and cutting it off
        // would lose a frame.
        for (long i = 0; i < std::lround(seconds * 60); ++i) w.Step(1.0 / 60);
    }

    AudioWorld w;
    ZorvikAudioManager::ElementPtr first;
    ZorvikAudioManager::ElementPtr second;
};

TEST_F(BackgroundMusic, ARequestStartsSilentAndFadesInToItsVolumeInHalfASecond) {
    // The request is only stored. The next step starts the clip at volume 0, and the fade moves
    // from the step after that.
    w.manager->PlayBackgroundMusic("First", 0.3f, 2.0f);
    EXPECT_TRUE(w.manager->HasPendingMusic());
    w.Step(0.01);
    EXPECT_EQ(MusicState(), State::FadeIn);
    // A reference into the trace, so it is read before another step can add events.
    const auto& started = w.audio.Trace().back();
    EXPECT_EQ(started.clip, "first");
    EXPECT_FLOAT_EQ(started.volume, 0.0f);
    EXPECT_TRUE(started.loop) << "the music channel loops";
    EXPECT_DOUBLE_EQ(started.time, 2.0) << "from the requested position";

    // 0.3 in half a second is 0.6 per second, so a quarter of a second gives 0.15.
    w.Step(0.25);
    EXPECT_NEAR(Volume(), 0.15f, 1e-5);
    EXPECT_EQ(MusicState(), State::FadeIn);
    w.Step(0.25);
    EXPECT_EQ(MusicState(), State::Normal);
    EXPECT_NEAR(Volume(), 0.3f, 1e-5);
}

TEST_F(BackgroundMusic, ARequestDuringAFadeInFadesOutFromThereAtTheNewRateThenStartsTheNewPiece) {
    w.manager->PlayBackgroundMusic("First", 0.3f);
    w.Step(0.01);
    w.Step(1.0 / 6);  // 0.6 per second for a sixth of a second
    ASSERT_NEAR(Volume(), 0.1f, 1e-5);

    w.manager->PlayBackgroundMusic("Second", 0.5f);
    // The step that notices the request only changes the state, so its 0.1 seconds take nothing
    // off the volume.
    w.Step(0.1);
    EXPECT_EQ(MusicState(), State::FadeOut) << "the request is seen; the fade starts from 0.1";
    EXPECT_NEAR(Volume(), 0.1f, 1e-5);
    w.Step(0.25);
    EXPECT_NEAR(Volume(), 0.05f, 1e-5) << "0.1 in half a second is 0.2 per second";
    w.Step(0.25);
    EXPECT_EQ(MusicState(), State::NoMusic);
    // Frame() is the frame just stepped, so this asks whether the second piece began in the very
    // step that ended the fade.
    EXPECT_EQ(w.audio.CountPlays("second", w.Frame()), 0) << "one frame with no music first";
    EXPECT_TRUE(w.Music().IsPlaying()) << "a faded piece runs on, silent, until it is replaced";

    w.Step(0.01);
    EXPECT_EQ(w.audio.CountPlays("second", w.Frame()), 1);
    EXPECT_EQ(MusicState(), State::FadeIn);
    EXPECT_FALSE(w.manager->HasPendingMusic());
}

TEST_F(BackgroundMusic, OnlyTheLastOfSeveralRequestsDuringAFadeIsPlayed) {
    w.manager->PlayBackgroundMusic("First", 0.3f);
    // 36 frames outlast the half-second fade-in, so the first piece is at full volume when the
    // next request comes.
    Run(0.6);
    w.manager->PlayBackgroundMusic("Second", 0.3f);
    w.Step(0.1);
    // There is one waiting place, and each request replaces what is in it. The first piece asked
    // for here is overwritten by the next line and never starts again.
    w.manager->PlayBackgroundMusic("First", 0.3f);
    w.manager->PlayBackgroundMusic("Second", 0.2f);
    // Long enough for the half-second fade-out, the frame without music and the half-second
    // fade-in.
    Run(1.5);
    int firsts = 0;
    int seconds = 0;
    for (const auto& e : w.audio.Trace()) {
        if (e.kind != engine::AudioEvent::Kind::Play) continue;
        firsts += e.clip == "first";
        seconds += e.clip == "second";
    }
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(seconds, 1);
    // 0.2 in half a second is 0.4 per second, which at 60 frames a second is 0.2 / 30 a frame,
    // about 0.0067.
    EXPECT_NEAR(w.Music().Volume(), 0.2f, 0.2f / 30 + 1e-5) << "at most one frame's overshoot";
}

TEST_F(BackgroundMusic, StopWithNothingPlayingDropsTheWaitingRequestAndNothingElse) {
    w.manager->PlayBackgroundMusic("First", 0.3f);
    // No frame has run since the request, so nothing plays and the position answered is 0.
    EXPECT_FLOAT_EQ(w.manager->StopBackgroundMusic(), 0.0f);
    EXPECT_FALSE(w.manager->HasPendingMusic());
    for (int i = 0; i < 30; ++i) w.Step(1.0 / 60);
    EXPECT_EQ(MusicState(), State::NoMusic);
    EXPECT_EQ(w.audio.PlayingCount(), 0u);
}

TEST_F(BackgroundMusic, StopFadesOutAndAnswersThePlayPosition) {
    w.manager->PlayBackgroundMusic("First", 0.3f, 1.0f);
    w.Step(0.01);
    w.Step(0.5);
    ASSERT_EQ(MusicState(), State::Normal);
    // The piece began at 1.0 and has played through the 0.5 step. The 0.01 step that started it
    // adds nothing, which the tolerance of 0.001 would show.
    EXPECT_NEAR(w.manager->StopBackgroundMusic(), 1.5f, 1e-3);
    EXPECT_EQ(MusicState(), State::FadeOut);
    w.Step(0.25);
    EXPECT_NEAR(Volume(), 0.15f, 1e-5) << "the fade-in's rate, which from Normal takes half a second";
    w.Step(0.25);
    EXPECT_EQ(MusicState(), State::NoMusic);
}

TEST_F(BackgroundMusic, SoundOffIgnoresNewRequestsButLetsPlayingMusicGoOn) {
    w.manager->PlayBackgroundMusic("First", 0.3f);
    w.Step(0.01);
    w.Step(0.5);
    w.App().SetSoundEnabled(false);
    // The switch is checked when the request is made, so turning sound on later would not bring
    // this piece back.
    w.manager->PlayBackgroundMusic("Second", 0.3f);
    EXPECT_FALSE(w.manager->HasPendingMusic()) << "nothing is remembered for later";
    w.Step(1.0);
    EXPECT_EQ(MusicState(), State::Normal);
    EXPECT_TRUE(w.Music().IsPlaying());
    EXPECT_NEAR(Volume(), 0.3f, 1e-5);
}

TEST_F(BackgroundMusic, FrozenGameTimeFreezesTheFades) {
    w.manager->PlayBackgroundMusic("First", 0.3f);
    w.Step(0.01);
    w.Step(0.25);
    const float halfway = Volume();
    w.shell.world.Time().SetTimeScale(0);
    // Two seconds of frames, four times the length of a fade, pass without moving the volume.
    for (int i = 0; i < 120; ++i) w.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(Volume(), halfway);
    EXPECT_EQ(MusicState(), State::FadeIn);
    w.shell.world.Time().SetTimeScale(1);
    // A quarter of a second of the fade was left, so 0.3 finishes it.
    w.Step(0.3);
    EXPECT_EQ(MusicState(), State::Normal);
}

// Does not use the fixture, whose SetUp starts an app with music.
TEST(BackgroundMusicWithoutMusic, AnAppWithoutMusicHasNoMusicChannelAndIgnoresRequests) {
    AudioWorld w;
    w.Start(2, false);
    auto piece = w.manager->RegisterBackgroundMusic("First", MakeClip("first", 30));
    EXPECT_FALSE(w.manager->BackgroundMusicAudioChannel().has_value());
    w.manager->PlayBackgroundMusic(*piece, 0.3f);
    for (int i = 0; i < 30; ++i) w.Step(1.0 / 60);
    EXPECT_EQ(w.audio.PlayingCount(), 0u);
    EXPECT_FLOAT_EQ(w.manager->StopBackgroundMusic(), 0.0f);
    // Has to cope with the music channel being absent.
    w.manager->StopAllSounds();
}

}  // namespace
