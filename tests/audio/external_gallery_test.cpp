// The external sound gallery in the preference store, and the sound chooser
// built on it: registering at start-up, adding, removing without losing an
// entry, and the chooser's sound setting and hidden row.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/overlay_choose_sound_controller.h"
#include "audio/sound_chooser_toggle_controller.h"
#include "audio_test_support.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "texts/texts_components.h"
#include "widgets/widgets_components.h"

namespace {

class Gallery : public testing::Test {
protected:
    void Store(int i, const std::string& id, const std::string& name, const std::string& file) {
        engine::PrefStore& prefs = world.shell.world.Prefs();
        const std::string base = "SoundGallery/" + std::to_string(i) + "/";
        prefs.SetString(base + "Id", id);
        prefs.SetString(base + "FriendlyName", name);
        prefs.SetString(base + "Filename", file);
    }
    /// "id:name" of each stored entry in index order, up to the first gap.
    std::vector<std::string> Stored() {
        engine::PrefStore& prefs = world.shell.world.Prefs();
        std::vector<std::string> out;
        for (int i = 0; prefs.HasKey("SoundGallery/" + std::to_string(i) + "/Id"); ++i) {
            const std::string base = "SoundGallery/" + std::to_string(i) + "/";
            out.push_back(prefs.GetString(base + "Id") + ":" + prefs.GetString(base + "FriendlyName"));
        }
        return out;
    }
    std::vector<std::string> Catalogue() const {
        std::vector<std::string> out;
        for (const auto& e : world.manager->GetExternalGallery()) out.push_back(e->Id());
        return out;
    }

    AudioWorld world;
};

TEST_F(Gallery, StartUpRegistersTheEntriesBeforeTheFirstGapAndSkipsEmptyFields) {
    Store(0, "a", "A", "/a.wav");
    Store(1, "b", "B", "/b.wav");
    Store(3, "d", "D", "/d.wav");
    world.Start(2);
    EXPECT_EQ(Catalogue(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Gallery, StartUpSkipsAnEntryWithAnEmptyFieldAndGoesOn) {
    Store(0, "x", "", "/x.wav");
    Store(1, "y", "Y", "/y.wav");
    Store(2, "", "Z", "/z.wav");
    world.Start(2);
    EXPECT_EQ(Catalogue(), (std::vector<std::string>{"y"}));
}

TEST_F(Gallery, AddingGoesAfterEveryStoredEntryAndCounts) {
    Store(0, "a", "", "/a.wav");  // skipped by the catalogue, still stored
    Store(1, "b", "B", "/b.wav");
    world.Start(2);
    ASSERT_EQ(Catalogue(), (std::vector<std::string>{"b"}));
    auto added = world.manager->AddNewSoundToExternalGallery("New", "/new.wav");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Id().size(), 32u);
    EXPECT_EQ(added->Id().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(added->IsLoadTypeDynamicExternal());
    EXPECT_EQ(Stored(), (std::vector<std::string>{"a:", "b:B", added->Id() + ":New"}));
    EXPECT_EQ(world.App().NumExternalAddedSounds(), 1);
    EXPECT_EQ(world.shell.world.Prefs().GetInt("misc/numexternaladdedsounds"), 1);
    // An explicit id already in the catalogue registers a second element with it.
    world.manager->AddNewSoundToExternalGallery("Again", "/b2.wav", "b");
    EXPECT_EQ(Catalogue(), (std::vector<std::string>{"b", added->Id(), "b"}));
}

TEST_F(Gallery, RemovingTheFirstOfThreeMovesTheOthersDownAndLosesNone) {
    Store(0, "a", "A", "/a.wav");
    Store(1, "b", "", "/b.wav");  // not in the catalogue, but the player's all the same
    Store(2, "c", "C", "/c.wav");
    world.Start(2);
    world.manager->RemoveSoundFromExternalGallery("a");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"b:", "c:C"}));
    EXPECT_FALSE(world.shell.world.Prefs().HasKey("SoundGallery/2/Id"));
    EXPECT_EQ(Catalogue(), (std::vector<std::string>{"c"}));
    world.manager->RemoveSoundFromExternalGallery("nothing");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"b:", "c:C"}));
}

TEST_F(Gallery, RemovingAnIdDeletesEveryEntryThatHasIt) {
    Store(0, "x", "X1", "/x1.wav");
    Store(1, "y", "Y", "/y.wav");
    Store(2, "x", "X2", "/x2.wav");
    world.Start(2);
    world.manager->RemoveSoundFromExternalGallery("x");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"y:Y"}));
    EXPECT_EQ(Catalogue(), (std::vector<std::string>{"y"}));
}

TEST_F(Gallery, AnExternalClipLoadsAFrameLaterAndABadFileStaysSilent) {
    world.Start(2);
    auto good = world.manager->AddNewSoundToExternalGallery(
        "Shot", std::string(CORSAVO_GENERATED_ASSET_DIR) + "/sounds/shot.ogg");
    auto folder = world.manager->AddNewSoundToExternalGallery("Folder", CORSAVO_GENERATED_ASSET_DIR);
    EXPECT_EQ(good->GetAudioClip(), nullptr);  // never loaded on its own
    engine::LogCapture log;
    world.manager->LoadDynamicExternalSounds(world.manager->GetExternalGallery());
    EXPECT_EQ(good->GetClip(), nullptr);
    EXPECT_TRUE(good->IsLoadingClip());
    world.shell.Frames(2);
    ASSERT_NE(good->GetClip(), nullptr);
    EXPECT_GT(good->GetClip()->Length(), 0.0);
    EXPECT_EQ(folder->GetClip(), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, CORSAVO_GENERATED_ASSET_DIR));
    // Tried once: asking again does not load or log again until the clip is let go.
    world.manager->LoadDynamicExternalSounds({folder});
    world.shell.Frames(2);
    EXPECT_EQ(log.Entries().size(), 1u);
    world.App().SetSoundEnabled(true);
    world.manager->PlaySoundEffect(*good);
    EXPECT_EQ(world.audio.CountPlays(good->GetClip()->Name(), world.Frame()), 1);
}

/// The shipped chooser template on a screen, with the gallery allowed.
class Chooser : public testing::Test {
protected:
    void SetUp() override {
        RegisterWidgetsComponents(world.shell.world.Registry());
        RegisterTextsComponents(world.shell.world.Registry());
        ZorvikAudioManager::SetExternalGalleryAllowedForRun(true);
        world.Start(
            2, false, "ShellTestApp",
            {ObjectJson("Canvas", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}, {{"type", "RecordingScreen"}}})});
    }
    void TearDown() override { ZorvikAudioManager::SetExternalGalleryAllowedForRun(false); }
    OverlayChooseSoundController& Open(std::shared_ptr<AudioElement> current) {
        engine::SceneObject* canvas = &world.shell.world.FindFirst<engine::Canvas>()->Object();
        engine::SceneObject* overlay = world.shell.world.Instantiate({"SoundChooser"}, canvas);
        // The template's labels need the catalogue's component type, among others.
        if (overlay == nullptr) throw std::runtime_error("the chooser template did not instantiate");
        auto* chooser = overlay->GetComponent<OverlayChooseSoundController>();
        chooser->InitializeSoundOverlay({}, "Sound", std::move(current),
                                        [this](const std::shared_ptr<AudioElement>& s) { chosen.push_back(s); }, {});
        world.shell.Frames(1);
        return *chooser;
    }

    AudioWorld world;
    std::vector<std::shared_ptr<AudioElement>> chosen;
};

TEST_F(Chooser, ForcesSoundOnWhileOpenAndCancelRestoresIt) {
    world.App().SetSoundEnabled(false);
    OverlayChooseSoundController& chooser = Open(nullptr);
    EXPECT_TRUE(world.App().SoundEnabled());
    EXPECT_FALSE(chooser.WasSoundEnabled());
    chooser.GetOverlayTabController()->OnClickBack();
    EXPECT_FALSE(world.App().SoundEnabled());

    OverlayChooseSoundController& again = Open(nullptr);
    again.GetOverlayTabController()->OnClickOk();
    EXPECT_TRUE(world.App().SoundEnabled());  // OK keeps it on
}

TEST_F(Chooser, ASelectionNotInTheListIsHeldByAHiddenRow) {
    auto a = world.manager->AddNewSoundToExternalGallery("A <b>bold</b>", "/a.wav");
    auto b = world.manager->AddNewSoundToExternalGallery("B", "/b.wav");
    world.manager->AddNewSoundToExternalGallery("C", "/c.wav");
    OverlayChooseSoundController& chooser = Open(b);
    ASSERT_EQ(chooser.GetOverlayTabController()->CurrentTabIndex(), OverlayChooseSoundController::TAB_INDEX_EXTERNAL);
    EXPECT_EQ(chooser.HiddenToggle(), nullptr);
    // Row 1 of four children: three rows and the add button.
    EXPECT_FLOAT_EQ(chooser.WantedScrollPosition(), 1 - 1.0f / 3);
    // Filled again in the same frame, the old rows are children until the frame ends; they do not count.
    chooser.GetOverlayTabController()->ReloadCurrentTab();
    EXPECT_FLOAT_EQ(chooser.WantedScrollPosition(), 1 - 1.0f / 3);
    EXPECT_FALSE(chooser.SoundToggles()[0]->TextLabel()->RichText());
    EXPECT_EQ(chooser.SoundToggles()[0]->TextLabel()->GetText(), "A <b>bold</b>");

    // Deleting the selected sound leaves nothing selected; OK passes no sound.
    chooser.OnDeleteExternalSound(b);
    world.shell.Frames(1);
    ASSERT_NE(chooser.HiddenToggle(), nullptr);
    // Shrunk to nothing is not enough for a UI drawn by rectangles: it shows nothing and takes no press.
    for (auto* graphic : world.shell.world.FindAll<engine::UiGraphic>()) {
        if (graphic->Object().IsDescendantOf(*chooser.HiddenToggle()) || &graphic->Object() == chooser.HiddenToggle()) {
            EXPECT_FALSE(graphic->IsActiveAndEnabled()) << graphic->Object().Path();
        }
    }
    int visibleOn = 0;
    for (SoundChooserToggleController* row : chooser.SoundToggles()) {
        if (&row->Object() != chooser.HiddenToggle() && row->ToggleSound()->IsOn()) ++visibleOn;
    }
    EXPECT_EQ(visibleOn, 0);
    EXPECT_TRUE(chooser.SoundToggles().back()->ToggleSound()->IsOn());
    chooser.GetOverlayTabController()->OnClickOk();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], nullptr);
    (void)a;
}

}  // namespace
