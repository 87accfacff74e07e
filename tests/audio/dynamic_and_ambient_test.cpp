// Sounds whose clips come and go: resource sounds load from the assets on
// first use and are let go by UnloadDynamicSounds; external sounds have no
// clip until the gallery loads one. Ambient sounds of a scene are collected
// when its screen starts and played under the sound switch.
#include <gtest/gtest.h>

#include "audio/ambient_sound.h"
#include "audio_test_support.h"
#include "engine/core/log.h"

namespace {

TEST(DynamicSounds, AResourceSoundLoadsOnFirstUseAndUnloadingLetsItGo) {
    AudioWorld w;
    w.Start(4);
    auto shot = w.manager->RegisterStockDynamicSoundEffect("Shot", "Cannon", "sounds/shot.ogg", 1.2f);
    auto fixed = w.manager->RegisterStockStaticSoundEffect("Fixed", MakeClip("fixed", 1));
    EXPECT_EQ(shot->FriendlyName(), "Cannon");
    EXPECT_TRUE(shot->IsLoadTypeDynamicResources());
    EXPECT_EQ(shot->GetClip(), nullptr) << "nothing is loaded before it is played";

    w.manager->PlaySoundEffect("Shot");
    w.manager->PlaySoundEffect("Fixed");
    ASSERT_NE(shot->GetClip(), nullptr);
    EXPECT_EQ(w.audio.CountPlays("sounds/shot.ogg", w.Frame()), 1);
    // Two effects play but one clip is counted: "fixed" was handed a clip made by the test, so
    // only the resource sound went through the loading that fills this collection.
    EXPECT_EQ(w.audio.Clips().Size(), 1u);

    w.manager->UnloadDynamicSounds(true, false);
    EXPECT_EQ(w.audio.PlayingCount(), 0u) << "every effect stops, the static one too";
    EXPECT_EQ(shot->GetClip(), nullptr);
    EXPECT_NE(fixed->GetClip(), nullptr) << "static sounds keep their clip";
    EXPECT_EQ(w.audio.Clips().Size(), 0u) << "no channel holds on to the samples";

    // Moves on to another frame, so that the count below covers this second play and not the one
    // made before the unload.
    w.Step(0.01);
    w.manager->PlaySoundEffect("Shot");
    EXPECT_EQ(w.audio.CountPlays("sounds/shot.ogg", w.Frame()), 1) << "loaded again";
}

TEST(DynamicSounds, AnUnknownResourceAnswersNoClipWithOneMessageAndPlaysNothing) {
    AudioWorld w;
    w.Start(4);
    w.manager->RegisterStockDynamicSoundEffect("Ghost", "Ghost", "sounds/no_such_sound.wav", 1);
    // The capture opens after the registration, so the one entry expected below comes from the two
    // plays: the first reports the missing file and the second adds nothing.
    engine::LogCapture log;
    w.manager->PlaySoundEffect("Ghost");
    w.manager->PlaySoundEffect("Ghost");
    EXPECT_EQ(w.audio.PlayingCount(), 0u);
    ASSERT_EQ(log.Entries().size(), 1u) << "reported once, not at every play";
    EXPECT_NE(log.Entries()[0].message.find("sounds/no_such_sound.wav"), std::string::npos) << log.Entries()[0].message;
}

TEST(DynamicSounds, AnExternalSoundHasNoClipUntilTheGalleryLoadsOne) {
    auto external = AudioElement::CreateExternalSound("Mine", "My sound", "/home/player/mine.ogg");
    EXPECT_TRUE(external->IsLoadTypeDynamicExternal());
    EXPECT_FLOAT_EQ(external->Pitch(), 1.0f);
    EXPECT_EQ(external->GetAudioClip(), nullptr);
    auto music = AudioElement::CreateStockStaticBackgroundMusic("Waves", MakeClip("waves", 1), 1);
    EXPECT_EQ(music->FriendlyName(), "Waves");
    EXPECT_EQ(music->Type(), AudioElement::eAudioType::BackgroundMusic);
    EXPECT_TRUE(music->IsSameAs(*AudioElement::CreateStockStaticSound("Waves", "other", nullptr, 2)));
}

class AmbientSounds : public testing::Test {
protected:
    // The one `name` serves as the object's name, as the reference from the AmbientSound to the
    // AudioSource beside it, and as the id asked of the manager. `playOnAwake` is authored as
    // true, so a source that ends with it false shows that it was switched off when the sounds
    // were collected.
    static nlohmann::json Ambient(const std::string& name, const std::string& clip, bool loop) {
        return ObjectJson(name,
                          {{{"type", "AudioSource"}, {"clip", {{"asset", clip}}}, {"playOnAwake", true}},
                           {{"type", "AmbientSound"}, {"audioSource", {{"ref", name}}}, {"id", name}, {"loop", loop}}});
    }
    void SetUp() override {
        w.Start(2, true, "AmbientApp",
                {Ambient("surf", "sounds/intro_waves.ogg", true), Ambient("bell", "sounds/win.ogg", false),
                 ScreenCanvas()});
    }
    // The root is used without a check, so `name` has to be one of the objects built in SetUp,
    // "surf" or "bell".
    engine::AudioSource* Source(const char* name) {
        return w.shell.world.FindRoot(name)->GetComponent<engine::AudioSource>();
    }
    AudioWorld w;
};

TEST_F(AmbientSounds, LoopingOnesPlayOnceTheScreenStartsOthersWaitToBeCalled) {
    EXPECT_TRUE(Source("surf")->IsPlaying());
    EXPECT_TRUE(Source("surf")->Loop());
    EXPECT_FALSE(Source("bell")->IsPlaying()) << "the manager, not the source, decides when it plays";
    EXPECT_FALSE(Source("bell")->PlayOnAwake());

    w.manager->PlayAmbientSound("bell");
    EXPECT_TRUE(Source("bell")->IsPlaying());
    // "Bell" differs from the id "bell" in its case. Nothing is expected of this call beyond its
    // returning normally.
    w.manager->PlayAmbientSound("Bell");
    w.manager->StopAllSounds();
    EXPECT_TRUE(Source("surf")->IsPlaying()) << "ambient sounds are not the manager's effects";
}

TEST_F(AmbientSounds, TheSoundSwitchGatesThem) {
    // The switch goes off after the screen has started, so this tests the check made when
    // PlayAmbientSound is called, not the one made at the start. The bell does not loop, so it was
    // silent until now and a play that got through would show.
    w.App().SetSoundEnabled(false);
    w.manager->PlayAmbientSound("bell");
    EXPECT_FALSE(Source("bell")->IsPlaying());
}

}  // namespace
