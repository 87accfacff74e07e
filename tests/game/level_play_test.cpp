// Whole levels, headless, on the shipped level files and templates: runs from
// the start to a clear or a loss, the records they leave, pausing, the back
// key, tutorials, deadly contacts and the scripted taps of the store screenshots.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/background_sound.h"
#include "game/bullet.h"
#include "game/cannon.h"
#include "game/follow_target.h"
#include "game/level_time.h"
#include "game/move_on_path.h"
#include "game/player.h"
#include "game/tools.h"
#include "level_test_support.h"

namespace {

// Drives real levels frame by frame and checks the state they reach together with the traces they
// leave: stored times, stars, sounds, visible panels and registered elements. The fixture starts
// the app in SetUp, since the level records must exist before a clear can be recorded. PlayLevel
// then skips the tutorial and the opening glide, and tests that are about those phases enter the
// level by themselves. From Playing, a test either lets a list of tap times decide the outcome or
// steps a few frames and causes one event. LevelSound adds a looping source on top of the same
// path.
class LevelPlay : public testing::Test {
protected:
    void SetUp() override { level.StartApp(); }
    /// Enters a level whose tutorial has been seen and runs it into Playing.
    void PlayLevel(const std::string& name, int index) {
        // The flag must be stored before the level is entered, because the level picks its first
        // state from it: seen leads to InitialZoom, unseen to Tutorial, which waits for the
        // player. The index has to belong to the name, as 1 does to "Level001".
        CorsavoApp::SetTutorialSeen(index, true);
        level.EnterLevel(name);
        // 600 frames are ten seconds of play at 60 frames a second, enough for the glide. A result
        // not above 0 means the state was not reached. ASSERT_GT needs a function returning void,
        // which is why this helper returns nothing.
        ASSERT_GT(level.RunUntil(GameState::Playing, 600), 0);
    }
    // Finds the first path follower whose own object has no PlayerWrapper, which rules out the
    // player's boat. Answers null in a level without such a follower, so callers check before use.
    // The world keeps ownership of the result.
    MoveOnPath* PirateFollower() {
        for (MoveOnPath* m : level.World().FindAll<MoveOnPath>()) {
            if (m->GetComponent<PlayerWrapper>() == nullptr) return m;
        }
        return nullptr;
    }

    // gtest builds a new fixture for each test, so each one gets its own world, store and app.
    LevelWorld level;
};

TEST_F(LevelPlay, TheFirstLevelIsClearedWithoutATapAndItsBestTimeIsStored) {
    PlayLevel("Level000", 0);
    ASSERT_EQ(level.PlayWithTaps({}), GameState::LevelClear);
    int32_t ms = level.Controller()->GetCurrentLevelTime()->AsMilliseconds();
    EXPECT_GT(ms, 3000);
    // Level 0 grants three stars for 6 s plus one extra second, so 7000 ms is the last time that
    // still earns them.
    EXPECT_LE(ms, 7000) << "an untouched run earns 3 stars";
    EXPECT_EQ(level.Controller()->StarsThisTime(), 3);
    // The default of -1 can't equal a measured time, so a missing key fails here instead of
    // passing by chance.
    EXPECT_EQ(level.Prefs().GetInt("levelstatistics/000/besttime", -1), ms);
    EXPECT_EQ(level.Plays("win"), 1);
    level.Frames(5);
    EXPECT_EQ(level.Controller()->GetCurrentLevelTime()->AsMilliseconds(), ms) << "the stopwatch stopped";
}

TEST_F(LevelPlay, ASlowerSecondRunKeepsTheBestTimeAndEarnsItsOwnStars) {
    PlayLevel("Level000", 0);
    ASSERT_EQ(level.PlayWithTaps({}), GameState::LevelClear);
    int32_t best = level.Prefs().GetInt("levelstatistics/000/besttime", -1);

    // The flag set by PlayLevel is still stored, so the reloaded level goes through the glide to
    // Playing without stopping at the tutorial.
    level.Controller()->ReloadLevel();
    level.Frames(1);
    ASSERT_GT(level.RunUntil(GameState::Playing, 600), 0);
    // Two taps 1.5 s apart cost 3 s: more than the 3-star limit allows.
    ASSERT_EQ(level.PlayWithTaps({0.5, 2.0}), GameState::LevelClear);
    EXPECT_GT(level.Controller()->GetCurrentLevelTime()->AsMilliseconds(), best);
    EXPECT_LT(level.Controller()->StarsThisTime(), 3);
    EXPECT_EQ(level.Prefs().GetInt("levelstatistics/000/besttime", -1), best);
    // The stored value and the record in memory are separate, so both are checked against the
    // first run.
    EXPECT_EQ(CorsavoApp::GetLevelStatistics(0).BestTime()->AsMilliseconds(), best);
}

TEST_F(LevelPlay, PausedTimeDoesNotCountAndTheWorldStandsStill) {
    PlayLevel("Level001", 1);
    // Half a second of play first, so that the boat is under way and a pause that failed to hold
    // it would show.
    level.Frames(30);
    level.Controller()->PauseGame();
    // The reference values are taken after the pause call, so nothing that happens up to that call
    // counts as drift.
    double atPause = level.Played();
    engine::Vec3 boat = level.Boat()->Object().Position();
    engine::Vec3 camera = level.World().FindFirst<FollowTarget>()->Object().Position();
    // Five seconds of frames: long enough for a clock or a follower that still ran to move
    // visibly.
    level.Frames(300);
    EXPECT_DOUBLE_EQ(level.Played(), atPause);
    EXPECT_EQ(level.Boat()->Object().Position(), boat);
    EXPECT_EQ(level.World().FindFirst<FollowTarget>()->Object().Position(), camera);
    for (Cannon* c : level.World().FindAll<Cannon>()) EXPECT_TRUE(c->Paused());
    level.Controller()->ResumeGame();
    level.Frames(60);
    // 60 frames add one second of play. The tolerance of 0.02 s leaves room for one frame of about
    // 0.0167 s, but not for two.
    EXPECT_NEAR(level.Played(), atPause + 1.0, 0.02);
}

TEST_F(LevelPlay, TheBackKeyInEveryState) {
    // Tutorial: back finishes it and marks it seen.
    level.EnterLevel("Level000");
    // The level settles on its first state during a frame, so one has to pass before the state is
    // read.
    level.Frames(1);
    ASSERT_EQ(level.State(), GameState::Tutorial);
    level.PressBack();
    EXPECT_EQ(level.State(), GameState::InitialZoom);
    EXPECT_TRUE(CorsavoApp::IsTutorialSeen(0));
    // InitialZoom: nothing.
    level.PressBack();
    EXPECT_EQ(level.State(), GameState::InitialZoom);
    ASSERT_GT(level.RunUntil(GameState::Playing, 600), 0);
    // Playing and Paused toggle.
    level.PressBack();
    EXPECT_EQ(level.State(), GameState::Paused);
    level.PressBack();
    EXPECT_EQ(level.State(), GameState::Playing);
    // LevelClear: home, without a state change.
    ASSERT_EQ(level.PlayWithTaps({}), GameState::LevelClear);
    level.PressBack();
    // The scene name is checked here, since going home replaces the level rather than moving it to
    // another state.
    EXPECT_EQ(level.World().ActiveSceneName(), "Start");
}

TEST_F(LevelPlay, TheBackKeyDuringDyingDoesNothingAndInGameOverGoesHome) {
    PlayLevel("Level001", 1);
    // Left without taps, this level kills the boat. The wait stops at Dying itself, because
    // running on to GameOver would skip the short phase in which the back key must do nothing.
    ASSERT_GT(level.shell.FramesUntil([&] { return level.State() == GameState::Dying; }, 1200), 0);
    level.PressBack();
    EXPECT_EQ(level.State(), GameState::Dying);
    ASSERT_GT(level.RunUntil(GameState::GameOver, 600), 0);
    level.PressBack();
    EXPECT_EQ(level.World().ActiveSceneName(), "Start");
}

TEST_F(LevelPlay, ATutorialSeenOnceIsNotShownAgain) {
    level.EnterLevel("Level000");
    level.Frames(1);
    ASSERT_EQ(level.State(), GameState::Tutorial);
    EXPECT_TRUE(level.World().FindRoot("LevelUI")->FindChild("SafeAreaPanel/OverlayTutorial")->ActiveSelf());
    // Finishing the overlay writes the flag to the store at once, which is what the reload below
    // depends on.
    level.Ui()->OnOverlayFinishTutorial();
    EXPECT_EQ(level.Prefs().GetString("settings/tutorialseen/000", ""), "yes");
    level.Controller()->ReloadLevel();
    level.Frames(2);
    EXPECT_EQ(level.State(), GameState::InitialZoom) << "straight to the glide";
    EXPECT_FALSE(level.World().FindRoot("LevelUI")->FindChild("SafeAreaPanel/OverlayTutorial")->ActiveSelf());
    EXPECT_TRUE(level.World().FindRoot("LevelUI")->FindChild("SafeAreaPanel/TopBar")->ActiveSelf());
}

TEST_F(LevelPlay, TwoBulletsInOneStepKillOnceAndBothGoBackToThePool) {
    PlayLevel("Level001", 1);
    Cannon* cannon = level.World().FindFirst<Cannon>();
    ASSERT_NE(cannon, nullptr);
    engine::SceneObject& hull = *level.Boat()->Object().FindChild("Player");
    // Two pooled bullets placed on the hull in the same frame meet it in the same physics step.
    std::vector<engine::SceneObject*> shots;
    for (size_t i = 0; i < 2; ++i) {
        engine::SceneObject* b = cannon->BulletsPool().At(i);
        // A pooled bullet rests inactive, so it has to be activated by hand before it can touch
        // anything.
        b->SetActive(true);
        b->SetPosition(hull.Position());
        b->GetComponent<Bullet>()->Initialize({0, 0});
        shots.push_back(b);
    }
    level.Frames(1);
    EXPECT_EQ(level.State(), GameState::Dying);
    // Two contacts arrive, yet one death sound is counted: the second contact must find the boat
    // already dying.
    EXPECT_EQ(level.Plays("death"), 1);
    for (engine::SceneObject* b : shots) EXPECT_FALSE(b->ActiveSelf()) << "freed into the pool";
    // Bullets belong to this list only while flying. One that stayed after being freed would still
    // be treated as a moving element while it lies in the pool.
    auto& elements = level.Controller()->MovingElements();
    for (engine::SceneObject* b : shots) {
        EXPECT_EQ(std::count_if(elements.begin(), elements.end(),
                                [&](const auto& h) { return h.Get() == b->GetComponent<Bullet>(); }),
                  0);
    }
    EXPECT_EQ(hull.GetComponent<engine::SpriteRenderer>()->Sprite().path, "art/debris_1.svg");
    EXPECT_FALSE(level.Boat()->PathFollower()->AllowMovement);
    // 120 frames are two seconds, the time allowed for the explosion before the state moves on.
    ASSERT_GT(level.RunUntil(GameState::GameOver, 120), 0) << "after the explosion";
    EXPECT_EQ(level.Plays("game_over"), 1);
    EXPECT_TRUE(level.World().FindRoot("LevelUI")->FindChild("SafeAreaPanel/OverlayDieded")->ActiveSelf());
}

TEST_F(LevelPlay, APirateBoatContactStopsBothBoats) {
    PlayLevel("Level003", 3);
    // Fetched before the run, as the contact is what ends it. The level is not reloaded in
    // between, so the pointer still refers to the same boat afterwards.
    MoveOnPath* pirate = PirateFollower();
    ASSERT_NE(pirate, nullptr);
    ASSERT_EQ(level.PlayWithTaps({}), GameState::GameOver);
    EXPECT_FALSE(pirate->AllowMovement);
    EXPECT_FALSE(level.Boat()->PathFollower()->AllowMovement);
}

TEST_F(LevelPlay, AContactWithAnUntaggedColliderIsHarmless) {
    PlayLevel("Level000", 0);
    engine::SceneObject& rock = level.World().CreateObject("Rock");
    rock.AddComponent<engine::CircleCollider2D>().SetRadius(1);
    // Centred on the boat with a radius of 1, the rock overlaps it from the first physics step.
    // The frames that follow give the contact time to be reported.
    rock.SetPosition(level.Boat()->Object().Position());
    level.Frames(10);
    EXPECT_EQ(level.State(), GameState::Playing);
    EXPECT_TRUE(level.Boat()->PathFollower()->AllowMovement);
}

TEST_F(LevelPlay, TheStoreScreenshotTapsClearLevel002AndNoTapsLoseIt) {
    PlayLevel("Level002", 2);
    // Tap times are in seconds, and they come in pairs so that the boat ends up going forward
    // again. Each pair costs twice its gap: 2 x 0.5 + 2 x 0.7 = 2.4 s. Three stars on this level
    // allow up to 17000 ms.
    ASSERT_EQ(level.PlayWithTaps({1.5, 2.0, 6.5, 7.2}), GameState::LevelClear);
    EXPECT_EQ(level.Controller()->StarsThisTime(), 3);

    level.Controller()->ReloadLevel();
    level.Frames(1);
    ASSERT_GT(level.RunUntil(GameState::Playing, 600), 0);
    // The same level without taps is lost, which shows that the clear above was owed to the taps.
    EXPECT_EQ(level.PlayWithTaps({}), GameState::GameOver);
}

TEST_F(LevelPlay, ATapReversesTheBoatOnlyWhileItMayMove) {
    CorsavoApp::SetTutorialSeen(0, true);
    level.EnterLevel("Level000");
    level.Frames(10);  // the camera still waits over the goal
    ASSERT_EQ(level.State(), GameState::InitialZoom);
    // During the glide the tap must change neither direction nor sound count. Checking both
    // catches a refused turn that still plays its sound.
    level.Tap();
    EXPECT_TRUE(level.Boat()->PathFollower()->Forward());
    EXPECT_EQ(level.Plays("boat_flip"), 0);
    ASSERT_GT(level.RunUntil(GameState::Playing, 600), 0);
    level.Frames(30);  // away from the start, where a reversal would turn back at once
    level.Tap();
    EXPECT_FALSE(level.Boat()->PathFollower()->Forward());
    EXPECT_EQ(level.Plays("boat_flip"), 1);
    level.Controller()->PauseGame();
    // Calls the handler directly, so the paused boat is seen to refuse the turn even when a tap
    // does reach the playfield.
    level.Ui()->OnPlayfieldTap();
    EXPECT_FALSE(level.Boat()->PathFollower()->Forward()) << "paused: no turn";
    EXPECT_EQ(level.Plays("boat_flip"), 1);
}

TEST_F(LevelPlay, EveryMovingElementRegistersOnceAndADuplicateIsRefused) {
    PlayLevel("Level002", 2);
    auto& elements = level.Controller()->MovingElements();
    // The boat, two cannons; bullets join only while flying.
    EXPECT_GE(elements.size(), 3u);
    // Opened just before the duplicate call, so the message found below comes from that call and
    // not from entering the level.
    engine::LogCapture log;
    size_t before = elements.size();
    // The boat joined the list when the level started, so this is its second registration. The
    // list must keep its size and an error must be logged.
    level.Controller()->RegisterMovingElement(*level.Boat());
    EXPECT_EQ(elements.size(), before);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Registering duplicate MovingElement"));
}

}  // namespace

namespace {

TEST_F(LevelPlay, ABoatHitWhileGoingBackwardExplodesOnItsMirroredSide) {
    PlayLevel("Level001", 1);
    level.Frames(30);
    level.Tap();
    ASSERT_FALSE(level.Boat()->PathFollower()->Forward());
    engine::SceneObject& explosion = *level.Boat()->Object().FindChild("Explosion");
    // Read before the hit, because the hit itself negates it: an offset of 0.4 would become -0.4.
    float y = explosion.LocalPosition().y;
    // Called directly instead of through a bullet, so the direction at the moment of the hit is
    // known for certain.
    level.Boat()->OnDeadlyCollision();
    EXPECT_TRUE(explosion.GetComponent<engine::SpriteRenderer>()->FlipY());
    EXPECT_FLOAT_EQ(explosion.LocalPosition().y, -y);
    EXPECT_FALSE(level.Boat()->Object().FindChild("Wake")->ActiveSelf()) << "the movement animation is hidden";
    EXPECT_EQ(level.State(), GameState::Dying);
    // A second call while already Dying must fall through without restarting the sequence or its
    // sound.
    level.Boat()->OnDeadlyCollision();
    EXPECT_EQ(level.Plays("death"), 1) << "the death sequence runs once";
}

/// A level with a background sound added to it.
class LevelSound : public LevelPlay {
protected:
    void Enter(bool soundOn) {
        // Set before the level is entered, so that the sound setting is already in force when the
        // source is added and its first frame runs.
        ZorvikApp::Instance()->SetSoundEnabled(soundOn);
        PlayLevel("Level000", 0);
    }
    void AddSound() {
        engine::SceneObject& o = level.World().CreateObject("Waves");
        auto& source = o.AddComponent<engine::AudioSource>();
        // With play on awake off, the source can't start by itself, so a counted play comes from
        // BackgroundSound. The clip's name is what the tests count under "shot".
        source.SetPlayOnAwake(false);
        source.SetLoop(true);
        source.SetClip(engine::World::Current().FindSystem<engine::AudioSystem>()->Clips().LoadAsset(
            level.World(), "sounds/shot.ogg"));
        o.AddComponent<BackgroundSound>();
    }
};

TEST_F(LevelSound, PlaysFromTheStartStopsOnPauseAndStartsAgainOnResume) {
    Enter(true);
    AddSound();
    level.Frames(1);
    EXPECT_EQ(level.Plays("shot"), 1) << "from its first frame, the level still paused for it";
    level.Controller()->PauseGame();
    auto* source = level.World().FindRoot("Waves")->GetComponent<engine::AudioSource>();
    EXPECT_FALSE(source->IsPlaying());
    level.Controller()->ResumeGame();
    // Resuming starts the source anew, which counts as a second play.
    EXPECT_EQ(level.Plays("shot"), 2);
}

TEST_F(LevelSound, WithSoundOffItNeverStarts) {
    Enter(false);
    AddSound();
    level.Frames(1);
    // Resume is the other moment at which the sound would start, so the pause and resume pair is
    // run here as well as the first frame.
    level.Controller()->PauseGame();
    level.Controller()->ResumeGame();
    level.Frames(10);
    EXPECT_EQ(level.Plays("shot"), 0);
}

}  // namespace

namespace {

TEST_F(LevelPlay, AContactAfterTheClearDoesNotTurnTheWinIntoALoss) {
    PlayLevel("Level001", 1);
    ASSERT_EQ(level.PlayWithTaps({2.2, 2.5}), GameState::LevelClear);
    Cannon* cannon = level.World().FindFirst<Cannon>();
    // The clear came without a hit, so the contact is made by hand: a pooled bullet is woken and
    // laid on the hull after the win.
    engine::SceneObject* shot = cannon->BulletsPool().At(cannon->BulletsPool().Count() - 1);
    shot->SetActive(true);
    shot->SetPosition(level.Boat()->Object().FindChild("Player")->Position());
    shot->GetComponent<Bullet>()->Initialize({0, 0});
    level.Frames(3);
    EXPECT_EQ(level.State(), GameState::LevelClear);
    EXPECT_EQ(level.Plays("death"), 0);
}

TEST_F(LevelPlay, TheLastShippedLevelOffersNoLevelAfterIt) {
    // Levels 0 to 3 cleared: the next level button and "play next" of level 4
    // would lead nowhere while the build ships four levels.
    for (int i = 0; i < 3; ++i) {
        int stars = 0;
        // Clearing levels 0 to 2 makes level 3 the highest playable. This has to happen before the
        // level is entered, since the top bar's button reflects what was playable at the start.
        // The stars are a required output that goes unread here.
        CorsavoApp::UpdateLevelStatistics(i, std::make_shared<LevelTime>(5000), stars);
    }
    PlayLevel("Level003", 3);
    ASSERT_EQ(level.PlayWithTaps({2.0, 2.6}), GameState::LevelClear);
    engine::SceneObject* panel = level.World().FindRoot("LevelUI")->FindChild("SafeAreaPanel");
    // Asked of the build rather than fixed to a value, so the expectation holds whether or not a
    // level 4 is present.
    bool shipsNext = Tools::LevelExists(4);
    EXPECT_EQ(panel->FindChild("OverlayWin/Panel/PlayNext")->ActiveSelf(), shipsNext);
    EXPECT_EQ(panel->FindChild("TopBar/LevelUp")->ActiveSelf(), false) << "it was the highest playable at the start";
    EXPECT_TRUE(Tools::LevelExists(3));
    // One index below the range and one just past its end must both answer false.
    EXPECT_FALSE(Tools::LevelExists(-1));
    EXPECT_FALSE(Tools::LevelExists(CorsavoApp::NUM_LEVELS));
}

}  // namespace
