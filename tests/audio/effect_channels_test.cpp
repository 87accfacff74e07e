// Effects on the manager's channels: a free channel first, else the one that
// started longest ago; the sound switch at the moment of the call; the
// catalogue's first match by exact id; the singleton across first-scene loads.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/core/log.h"

namespace {

class EffectChannels : public testing::Test {
protected:
    /// Registers effects e1..e5 of `seconds` each and starts with `channels` channels.
    void StartWithEffects(int channels, double seconds = 1.0) {
        w.Start(channels);
        for (int i = 1; i <= 5; ++i) {
            std::string id = "e" + std::to_string(i);
            w.manager->RegisterStockStaticSoundEffect(id, MakeClip(id, seconds));
        }
    }
    AudioWorld w;
};

TEST_F(EffectChannels, AFifthEffectOnFourBusyChannelsCutsOffTheOneStartedFirst) {
    StartWithEffects(4);
    // e2 starts first, then e1, e3, e4: the oldest is not the first in the list.
    w.manager->PlaySoundEffect("e2");
    // The steps give the effects different start times: e2 at 0, e1 and e3 at 0.1, e4 at 0.2. Each
    // lasts 1 second, so all four channels are still busy when e5 comes at 0.3.
    w.Step(0.1);
    w.manager->PlaySoundEffect("e1");
    w.manager->PlaySoundEffect("e3");
    w.Step(0.1);
    w.manager->PlaySoundEffect("e4");
    EXPECT_EQ(w.ChannelClips(), "e2 e1 e3 e4");
    w.Step(0.1);
    w.manager->PlaySoundEffect("e5");
    EXPECT_EQ(w.ChannelClips(), "e5 e1 e3 e4");
    EXPECT_EQ(w.audio.CountPlays("e5", w.Frame()), 1);
    ASSERT_FALSE(w.audio.Trace().empty());
    // The last event is the Play of e5, so the one before it is the Stop that freed the channel.
    const auto& cut = w.audio.Trace()[w.audio.Trace().size() - 2];
    EXPECT_EQ(cut.kind, engine::AudioEvent::Kind::Stop);
    EXPECT_EQ(cut.clip, "e2");
}

TEST_F(EffectChannels, AmongChannelsStartedTogetherTheEarlierInTheListIsReused) {
    StartWithEffects(4);
    for (const char* id : {"e1", "e2", "e3", "e4"}) w.manager->PlaySoundEffect(id);
    w.Step(0.1);
    w.manager->PlaySoundEffect("e5");
    EXPECT_EQ(w.ChannelClips(), "e5 e2 e3 e4");
    // The start times are now 0.1, 0, 0, 0 in channel order, so the search for the oldest passes
    // over the first channel and takes the second.
    w.manager->PlaySoundEffect("e1");
    EXPECT_EQ(w.ChannelClips(), "e5 e1 e3 e4") << "e5 started later than e2, so the second channel goes";
}

TEST_F(EffectChannels, AnIdleChannelIsPreferredToAnOlderBusyOne) {
    w.Start(4);
    w.manager->RegisterStockStaticSoundEffect("long", MakeClip("long", 5));
    w.manager->RegisterStockStaticSoundEffect("short", MakeClip("short", 0.2));
    w.manager->PlaySoundEffect("long");
    w.Step(0.1);
    for (int i = 0; i < 3; ++i) w.manager->PlaySoundEffect("short");
    // The long effect runs from 0 to 5 and the short ones from 0.1 to 0.3. At 0.6 three channels
    // are idle, while the only busy one is also the oldest.
    w.Step(0.5);  // the short ones have ended, the long one plays on
    EXPECT_EQ(w.ChannelClips(), "long short(idle) short(idle) short(idle)");
    w.manager->PlaySoundEffect("long");
    EXPECT_EQ(w.ChannelClips(), "long long short(idle) short(idle)");
    EXPECT_TRUE(w.manager->CommonAudioChannels()[0].IsPlaying()) << "the older busy channel is not cut off";
}

TEST_F(EffectChannels, VolumeAndPitchOfTheCallAndTheElementReachTheSource) {
    w.Start(2);
    w.manager->RegisterStockStaticSoundEffect("shot", MakeClip("shot", 1), 1.2f);
    w.manager->PlaySoundEffect("shot", 0.7f);
    // The volume is that of the call and the pitch that of the registered element. The channel was
    // free, so no Stop comes into it and the last event is the Play itself.
    const auto& played = w.audio.Trace().back();
    EXPECT_EQ(played.kind, engine::AudioEvent::Kind::Play);
    EXPECT_FLOAT_EQ(played.volume, 0.7f);
    EXPECT_FLOAT_EQ(played.pitch, 1.2f);
    EXPECT_FALSE(played.loop);
    EXPECT_DOUBLE_EQ(played.time, 0);
}

TEST_F(EffectChannels, WithoutChannelsOrAClipOrAKnownIdNothingPlays) {
    w.Start(0);
    w.manager->RegisterStockStaticSoundEffect("e1", MakeClip("e1", 1));
    w.manager->RegisterStockStaticSoundEffect("mute", nullptr);
    // Four calls follow: a valid id, an element without a clip, and two ids that miss by case or
    // by a trailing space. Each has to return without writing a message.
    engine::LogCapture log;
    w.manager->PlaySoundEffect("e1");
    EXPECT_TRUE(w.manager->CommonAudioChannels().empty());
    w.manager->PlaySoundEffect("mute");
    w.manager->PlaySoundEffect("E1");
    w.manager->PlaySoundEffect("e1 ");
    w.Step(0.1);
    EXPECT_EQ(w.audio.PlayingCount(), 0u);
    EXPECT_TRUE(log.Entries().empty()) << "silence is not an error";
}

TEST_F(EffectChannels, LookupsAreExactAndFindTheFirstOfADuplicateId) {
    w.Start(4);
    auto first = w.manager->RegisterStockStaticSoundEffect("Boom", MakeClip("first", 1));
    auto second = w.manager->RegisterStockStaticSoundEffect("Boom", MakeClip("second", 1));
    EXPECT_EQ(w.manager->GetAudioCollection().size(), 2u) << "both stay in the catalogue";
    EXPECT_EQ(w.manager->FindAudioElementById("Boom"), first);
    EXPECT_EQ(w.manager->FindAudioElementById("boom"), nullptr);
    EXPECT_EQ(w.manager->FindAudioElementById("Boom "), nullptr);
    w.manager->PlaySoundEffect("Boom");
    EXPECT_EQ(w.audio.Trace().back().clip, "first");
    // Passing the element itself skips the lookup by id, which is how the second of two elements
    // with the same id can be played.
    w.manager->PlaySoundEffect(*second);
    EXPECT_EQ(w.audio.Trace().back().clip, "second");
}

TEST_F(EffectChannels, TheSoundSwitchIsReadAtEachCall) {
    StartWithEffects(4);
    w.App().SetSoundEnabled(false);
    w.manager->PlaySoundEffect("e1");
    EXPECT_EQ(w.audio.PlayingCount(), 0u);
    w.App().SetSoundEnabled(true);
    w.manager->PlaySoundEffect("e1");
    EXPECT_EQ(w.audio.PlayingCount(), 1u);
    w.App().SetSoundEnabled(false);
    // A step of 0.1 is shorter than the 1 second of the effect, so the effect has not ended by
    // itself and a count of 0 would mean that the switch had stopped it.
    w.Step(0.1);
    EXPECT_EQ(w.audio.PlayingCount(), 1u) << "switching off does not stop what already plays";
}

TEST_F(EffectChannels, StopAllSoundsStopsEveryEffect) {
    StartWithEffects(4);
    for (const char* id : {"e1", "e2", "e3"}) w.manager->PlaySoundEffect(id);
    w.manager->StopAllSounds();
    // A stopped channel keeps its clip and is only marked idle. The fourth channel was never used,
    // so it shows "-" in place of a clip.
    EXPECT_EQ(w.ChannelClips(), "e1(idle) e2(idle) e3(idle) -(idle)");
}

TEST_F(EffectChannels, ASecondManagerFromAReloadedFirstSceneRemovesItself) {
    StartWithEffects(4);
    TestAudioManager* first = w.manager;
    // The second start asks for 2 channels, so the 4 channels and 5 effects found below can only
    // belong to the first manager. The frame run afterwards lets the removal of the second one
    // take effect before the managers are counted.
    w.Start(2);
    w.shell.Frames(1);
    EXPECT_EQ(TestAudioManager::Instance(), first);
    EXPECT_EQ(w.shell.world.FindAll<ZorvikAudioManager>().size(), 1u);
    EXPECT_EQ(first->CommonAudioChannels().size(), 4u) << "initialised once, by the first app";
    EXPECT_EQ(first->GetAudioCollection().size(), 5u);
}

}  // namespace
