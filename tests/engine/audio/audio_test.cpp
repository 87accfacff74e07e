// Clips, sources and the audio system, heard through the headless trace; the
// SDL output only for what it does on a machine without a sound device.
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "support/temp_dir.h"

using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Log;
using engine::LogCapture;
using engine::SceneObject;
using engine::World;

namespace {

// Simulated seconds per Step. The tests pick durations that are whole multiples of it, because Run
// can only advance by whole frames.
constexpr double FRAME = 0.1;

// With the defaults a frame is one two-byte sample, so one second is 44100 frames and 88200 data
// bytes.
struct WavFormat {
    int rate = 44100;
    int channels = 1;
    // MakeWav writes 16 as signed two-byte samples and puts any other value through its one-byte
    // branch, so 8 is the only other depth that gives a valid file.
    int bits = 16;
};

/// A WAV of `seconds` whose samples ramp up, so resampling can be checked by value.
std::string MakeWav(double seconds, WavFormat f = {}) {
    // Appends the low `bytes` bytes of v, lowest first, the order RIFF uses whatever the host's
    // own order is. 44100 is 0xAC44, so four bytes of it come out as 44 AC 00 00.
    auto put = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Rounded, not truncated: a product that lands a hair below a whole number would otherwise
    // lose a frame, and tests compare frame counts exactly.
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * f.rate));
    const uint32_t bytesPerFrame = static_cast<uint32_t>(f.channels * f.bits / 8);
    const uint32_t dataBytes = frames * bytesPerFrame;
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus the data. One
    // second in the default format gives 36 + 88200 = 88236.
    put(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    // The format chunk is 16 bytes long and begins with tag 1, plain PCM. The fields after it have
    // to follow in this order: channels, rate, bytes per second, bytes per frame, bits.
    put(s, 16, 4);
    put(s, 1, 2);
    put(s, static_cast<uint32_t>(f.channels), 2);
    put(s, static_cast<uint32_t>(f.rate), 4);
    put(s, static_cast<uint32_t>(f.rate) * bytesPerFrame, 4);
    put(s, bytesPerFrame, 2);
    put(s, static_cast<uint32_t>(f.bits), 2);
    s += "data";
    put(s, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < f.channels; ++c) {
            // Runs from -10000 to 9999 and starts over after 20000 frames. Neighbouring frames
            // differ by one, so a sample taken from the wrong frame shows up in its value.
            int value = static_cast<int>(i % 20000) - 10000;
            // The step through uint16_t keeps the two's complement bits: -10000 becomes 55536,
            // 0xD8F0. Eight-bit WAV samples are unsigned around 128 instead, so the same value
            // gives 128 - 39 = 89 and the ramp stays within 89 to 167.
            if (f.bits == 16) put(s, static_cast<uint32_t>(static_cast<uint16_t>(value)), 2);
            else put(s, static_cast<uint32_t>(128 + value / 256), 1);
        }
    }
    return s;
}

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string, not an error, so callers have to check the content before they rely on it.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Fires each of its sources once in its first update, as a cannon volley does.
class Volley : public engine::Component {
public:
    void OnUpdate() override {
        // The flag is set before the guns fire and is not cleared here, so updates after the first
        // one add no plays.
        if (fired) return;
        fired = true;
        for (const auto& gun : guns) {
            if (gun) gun->Play();
        }
    }
    // Handles, not plain pointers: one whose source has been destroyed tests false and is skipped
    // in OnUpdate.
    std::vector<engine::Handle<AudioSource>> guns;
    bool fired = false;
};

// Gives each test a fresh asset folder, a headless audio system and a world stepped by hand. Tests
// act on sources, advance time with Step or Run, then read what was heard from the audio trace.
class AudioTest : public testing::Test {
protected:
    // Config(dir) may read dir here because members are built in declaration order: dir, then
    // audio, then world.
    AudioTest() : world(Config(dir)) {
        // Scene files name component types as text, so the registry has to know AudioSource before
        // a test loads one from JSON.
        engine::RegisterEngineComponents(world.Registry());
        world.AddSystem(audio);
        // The two standard clips. At 0.1 s a frame the first lasts ten frames and the second
        // three, which the timings in the tests below count on.
        dir.Write("sounds/one_second.wav", MakeWav(1.0));
        dir.Write("sounds/shot.wav", MakeWav(0.3));
    }

    // Static because it is called from the constructor's initializer list, while the world it
    // configures does not exist yet.
    static World::Config Config(const TempDir& dir) {
        World::Config config;
        config.assetDir = dir.Path();
        config.generatedAssetDir = "";
        return config;
    }

    /// A source on a new object, not playing on its own, with the asset's clip.
    AudioSource& Source(const std::string& name, const std::string& clip = "sounds/one_second.wav",
                        SceneObject* parent = nullptr) {
        auto& source = world.CreateObject(name, parent).AddComponent<AudioSource>();
        // Turned off before any Step, so the trace holds only the plays a test asks for itself.
        source.SetPlayOnAwake(false);
        source.SetClip(audio.Clips().LoadAsset(world, clip));
        // EXPECT, since an ASSERT returns from the function without a value and so can't be used
        // where a reference must be returned.
        EXPECT_NE(source.Clip(), nullptr) << clip;
        return source;
    }

    /// Steps until `seconds` of real time have gone.
    void Run(double seconds) {
        // Rounding matters: 0.3 / 0.1 is 2.9999999999999996 in doubles, and truncating that would
        // step two frames instead of three.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / FRAME)); ++i) world.Step(FRAME);
    }

    // Returns copies in the order they were recorded, so the result stays usable after later plays
    // or a ClearTrace.
    std::vector<AudioEvent> Events(AudioEvent::Kind kind) const {
        std::vector<AudioEvent> out;
        for (const auto& e : audio.Trace()) {
            if (e.kind == kind) out.push_back(e);
        }
        return out;
    }

    // Declared first, so it is built before the world that needs its path and is removed last,
    // after the world and the audio system are gone.
    TempDir dir;
    AudioSystem audio;  // outlives the world, as its contract asks
    World world;
};

// --- Playing --------------------------------------------------------------

TEST_F(AudioTest, PlayRecordsClipSourceVolumePitchAndLoop) {
    SceneObject& ship = world.CreateObject("Ship");
    AudioSource& source = Source("Cannon", "sounds/shot.wav", &ship);
    source.SetVolume(0.7f);
    source.SetPitch(1.2f);
    source.SetLoop(true);
    // One step before the play makes the recorded frame 1. A play before any step is recorded
    // under frame 0.
    world.Step(FRAME);
    source.Play();

    ASSERT_EQ(audio.Trace().size(), 1u);
    const AudioEvent& e = audio.Trace()[0];
    EXPECT_EQ(e.kind, AudioEvent::Kind::Play);
    EXPECT_EQ(e.frame, 1);
    EXPECT_EQ(e.clip, "sounds/shot.wav");
    // The event names the source by its path from the root object, with a slash between parent and
    // child.
    EXPECT_EQ(e.source, "Ship/Cannon");
    EXPECT_FLOAT_EQ(e.volume, 0.7f);
    EXPECT_FLOAT_EQ(e.pitch, 1.2f);
    EXPECT_TRUE(e.loop);
    // This is the position in the clip at which the sound started, not the world's clock, which
    // already stands at 0.1 s.
    EXPECT_DOUBLE_EQ(e.time, 0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_STREQ(audio.BackendName(), "headless");
    EXPECT_FALSE(audio.Audible());
}

TEST_F(AudioTest, AVolleyOfThreeIsThreePlaysInOneFrame) {
    auto& cannon = world.CreateObject("TripleCannon").AddComponent<Volley>();
    for (const char* name : {"Left", "Middle", "Right"}) {
        // Fill the list before the first Step: the volley fires in its first update and then not
        // again.
        cannon.guns.push_back(&Source(name, "sounds/shot.wav", &cannon.Object()));
    }
    world.Step(FRAME);
    // The second step shows that the guns don't fire twice, and is still short enough for the 0.3
    // s shots to be sounding when they are counted.
    world.Step(FRAME);

    EXPECT_EQ(audio.CountPlays("sounds/shot.wav", 1), 3);
    EXPECT_EQ(audio.CountPlays("sounds/shot.wav", 2), 0);
    EXPECT_EQ(audio.PlayingCount(), 3u);
}

TEST_F(AudioTest, PlayingAgainCutsOffTheSameSource) {
    AudioSource& source = Source("Gun", "sounds/shot.wav");
    world.Step(FRAME);
    // Each call leaves a Play event, yet they share one source and so one sound: three plays in
    // the trace, one playing.
    for (int i = 0; i < 3; ++i) source.Play();
    EXPECT_EQ(audio.CountPlays("sounds/shot.wav", 1), 3);
    EXPECT_EQ(audio.PlayingCount(), 1u);
    EXPECT_TRUE(Events(AudioEvent::Kind::Stop).empty());  // a restart is not a Stop

    Run(0.2);
    source.Play();  // from the top again: 0.3 s from here
    // Now 0.4 s after the first plays, which would have ended at 0.3 s. Only the restarted sound,
    // at 0.2 s, can still be running; the next 0.2 s takes it past its end.
    Run(0.2);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, OneShotLastsItsLengthOverItsPitch) {
    struct Case {
        float pitch;
        double lasts;
    };
    // A one-second clip at pitch 2 is over after 0.5 s and at pitch 0.5 after 2 s.
    for (Case c : {Case{1, 1.0}, Case{2, 0.5}, Case{0.5, 2.0}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = Source("Source");
        source.SetPitch(c.pitch);
        source.Play();
        // Stops one frame before the expected end and later goes on to one frame after it, so
        // rounding at the very end can't decide the result. At pitch 2 that is 0.4 s of real time,
        // at clip position 0.8.
        Run(c.lasts - FRAME);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_NEAR(source.Time(), (c.lasts - FRAME) * c.pitch, 1e-6);
        Run(2 * FRAME);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_DOUBLE_EQ(source.Time(), 0);  // the end brings the position back
        // The sound has ended by now, so destroying its source adds no Stop event. The Step
        // carries out the destruction before the next case creates a source of the same name.
        world.Destroy(source.Object());
        world.Step(FRAME);
    }
    EXPECT_TRUE(Events(AudioEvent::Kind::Stop).empty()) << "a natural end is not a Stop";
}

TEST_F(AudioTest, ResampledCopyHasTheLengthOfThePitchAndIsKept) {
    auto clip = audio.Clips().LoadAsset(world, "sounds/one_second.wav");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->Frames(), 44100u);
    // Compares the shared pointers, not the contents: the same buffer has to come back.
    EXPECT_EQ(clip->AtPitch(1), clip->Samples()) << "pitch 1 makes no copy";

    auto twice = clip->AtPitch(2);
    EXPECT_EQ(twice->size() / AudioClip::CHANNELS, 22050u);
    // Pitches this close count as the same one, so a pitch that wavers slightly does not pile up
    // resampled buffers.
    EXPECT_EQ(clip->AtPitch(2.0001f), twice) << "one copy per pitch";
    for (size_t i : {size_t{0}, size_t{1}, size_t{777}, size_t{22049}}) {
        // Samples are interleaved left, right. Output frame i at double speed is source frame 2i,
        // so its left sample sits at i * 2 in the copy and at i * 4 in the original. The last
        // index tried, 22049, reads source frame 44098, still inside the 44100.
        EXPECT_EQ((*twice)[i * 2], (*clip->Samples())[i * 4]) << "frame " << i;  // every other frame
    }
    EXPECT_EQ(clip->AtPitch(0.5f)->size() / AudioClip::CHANNELS, 88200u);
    // 44100 / 1.2 = 36750 frames, a length that comes out whole.
    EXPECT_EQ(clip->AtPitch(1.2f)->size() / AudioClip::CHANNELS, 36750u);
    // Halfway between two frames at half speed: their mean.
    const auto& base = *clip->Samples();
    // Output frame 3 at half speed is source position 1.5. The ramp holds -9999 and -9998 in
    // frames 1 and 2, so the mean is -9998.5, and the tolerance of 0.5 allows rounding either way.
    EXPECT_NEAR((*clip->AtPitch(0.5f))[size_t{3} * 2], (base[size_t{1} * 2] + base[size_t{2} * 2]) / 2.0, 0.5);
}

TEST_F(AudioTest, LoopKeepsPlayingAndWrapsUntilStopped) {
    AudioSource& source = Source("Music");
    source.SetLoop(true);
    source.Play();
    Run(2.5);
    EXPECT_TRUE(source.IsPlaying());
    // Two full passes of the one-second clip and half of a third: Time reports the position within
    // the pass, not the total played.
    EXPECT_NEAR(source.Time(), 0.5, 1e-6);

    source.SetLoop(false);  // the current pass is the last
    // From 0.5 this reaches 0.9, still inside the pass. The 0.2 s after it would end at 1.1, so
    // the sound finishes instead of wrapping.
    Run(0.4);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.2);
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    Run(0.3);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0);
    auto stops = Events(AudioEvent::Kind::Stop);
    // One event for the explicit Stop. The earlier end, after looping was switched off, was a
    // natural one and left none.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].source, "Music");
    // The event keeps the position at which the sound was cut, although the source itself is
    // already back at 0.
    EXPECT_NEAR(stops[0].time, 0.3, 1e-6);
    EXPECT_TRUE(stops[0].loop);
}

TEST_F(AudioTest, PlayStartsWhereSetTimePutIt) {
    AudioSource& source = Source("Source");
    source.SetTime(0.25);
    EXPECT_DOUBLE_EQ(source.Time(), 0.25);
    source.Play();
    EXPECT_DOUBLE_EQ(audio.Trace().back().time, 0.25);
    // 0.25 + 0.3 = 0.55. The next 0.4 s reaches 0.95, still playing, and the last frame reaches
    // 1.05, past the end.
    Run(0.3);
    EXPECT_NEAR(source.Time(), 0.55, 1e-6);
    Run(0.4);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.1);
    EXPECT_FALSE(source.IsPlaying()) << "started at 0.25, so over after 0.75 s";

    // Seeking while playing, and a pitch change keeping the position.
    source.Play();
    // The natural end put the position back to 0, so this play starts at the top and has to be
    // moved to 0.6 by SetTime.
    Run(0.2);
    source.SetTime(0.6);
    EXPECT_NEAR(source.Time(), 0.6, 1e-6);
    // Positions are counted in seconds of the clip at its normal pitch. After the change 0.1 s of
    // real time covers 0.2 s of clip, from 0.6 to 0.8, and 0.2 s more would reach 1.2, past the
    // end.
    source.SetPitch(2);
    Run(0.1);
    EXPECT_NEAR(source.Time(), 0.8, 1e-6);
    Run(0.2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PositionSetBeforeTheClipIsKeptForPlay) {
    // The order an effect channel uses: stop, position, pitch, volume, clip, play.
    AudioSource& source = Source("Channel", "sounds/shot.wav");
    source.Play();
    // Stop has to come before SetTime, because it sets the position back to 0.
    source.Stop();
    // Past the end of the 0.3 s shot that is still assigned. The value must not be cut down to
    // that clip, since it is meant for the longer one set below.
    source.SetTime(0.5);
    source.SetPitch(1.2f);
    source.SetVolume(0.3f);
    source.SetClip(audio.Clips().LoadAsset(world, "sounds/one_second.wav"));
    source.Play();
    const AudioEvent& e = audio.Trace().back();
    EXPECT_EQ(e.clip, "sounds/one_second.wav");
    EXPECT_DOUBLE_EQ(e.time, 0.5);
    EXPECT_FLOAT_EQ(e.pitch, 1.2f);
    EXPECT_FLOAT_EQ(e.volume, 0.3f);
}

TEST_F(AudioTest, PositionEdges) {
    AudioSource& source = Source("Source");
    // A negative position is raised to 0 at once.
    source.SetTime(-3);
    EXPECT_DOUBLE_EQ(source.Time(), 0);

    source.SetTime(5);  // past the end: plays nothing more, ends at the next frame
    source.Play();
    // Play brings the position down to the clip's length, so 5 is recorded as 1.0.
    EXPECT_DOUBLE_EQ(audio.Trace().back().time, 1.0);
    world.Step(FRAME);
    EXPECT_FALSE(source.IsPlaying());

    // A loop started mid-clip wraps to the top, keeping exact time.
    source.SetLoop(true);
    source.SetTime(0.5);
    source.Play();
    // 0.5 + 0.7 = 1.2, which wraps to 0.2. A whole further second is exactly one pass, so the
    // position is 0.2 again and nothing is lost at the wrap.
    Run(0.7);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2, 1e-6);
    Run(1.0);
    EXPECT_NEAR(source.Time(), 0.2, 1e-6);
}

TEST_F(AudioTest, SettersClampAndApplyWhilePlaying) {
    AudioSource& source = Source("Source");
    struct Case {
        float set;
        float volume;
        float pitch;
    };
    // Comparisons with NaN are false, so an ordinary clamp would let it through. The setters have
    // to turn it into the lower limit.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One input drives both setters because their ranges differ: 2 is above the top volume of 1
    // but an allowed pitch, and 0 is an allowed volume but below the lowest pitch.
    for (Case c : {Case{-1, 0, AudioClip::MIN_PITCH}, Case{0, 0, AudioClip::MIN_PITCH}, Case{0.3f, 0.3f, 0.3f},
                   Case{2, 1, 2}, Case{10, 1, AudioClip::MAX_PITCH}, Case{nan, 0, AudioClip::MIN_PITCH}}) {
        SCOPED_TRACE(c.set);
        source.SetVolume(c.set);
        source.SetPitch(c.set);
        EXPECT_FLOAT_EQ(source.Volume(), c.volume);
        EXPECT_FLOAT_EQ(source.Pitch(), c.pitch);
    }
    source.SetPitch(1);
    source.Play();
    source.SetVolume(0.25f);  // as a fade does, every frame
    // Used as a probe: the Stop event carries the volume the sound had while playing, which shows
    // that the change reached it and not just the source.
    source.Stop();
    EXPECT_FLOAT_EQ(audio.Trace().back().volume, 0.25f) << "the playing sound took the new volume";
}

// --- Sources going away -----------------------------------------------------

TEST_F(AudioTest, SourcesThatGoAwayStopTheirSound) {
    // A label for the failure message and one way of losing the source. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* how;
        void (*act)(World&, AudioSource&);
    };
    const Case cases[] = {
        {"destroyed", [](World& w, AudioSource& s) { w.Destroy(s.Object()); }},
        {"component destroyed", [](World& w, AudioSource& s) { w.Destroy(s); }},
        {"parent destroyed", [](World& w, AudioSource& s) { w.Destroy(*s.Object().Parent()); }},
        {"deactivated", [](World&, AudioSource& s) { s.Object().SetActive(false); }},
        {"disabled", [](World&, AudioSource& s) { s.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case expects exactly one Stop, so the events of the case before it have to go
        // first.
        audio.ClearTrace();
        SceneObject& parent = world.CreateObject("Parent");
        // Tells afterwards whether the parent survived. Only the "parent destroyed" case removes
        // it, and the plain reference must not be used then.
        engine::Handle<SceneObject> parentLeft = &parent;
        AudioSource& source = Source("Horn", "sounds/one_second.wav", &parent);
        source.SetLoop(true);
        // Looping, so the sound can't end by itself and a Stop can only come from the source going
        // away.
        source.Play();
        world.Step(FRAME);
        c.act(world, source);
        // Destroyed objects go during a step, so the outcome is checked after one for all five
        // ways alike.
        world.Step(FRAME);
        EXPECT_EQ(audio.PlayingCount(), 0u);
        auto stops = Events(AudioEvent::Kind::Stop);
        ASSERT_EQ(stops.size(), 1u);
        // The full path is still reported, even where the source and its parent no longer exist
        // when the event is read.
        EXPECT_EQ(stops[0].source, "Parent/Horn");
        if (parentLeft) world.Destroy(*parentLeft);  // may be gone already
        // Carries out the clean-up, so the next case starts without a leftover parent or horn.
        world.Step(FRAME);
    }
}

TEST_F(AudioTest, PlayOnAnInactiveSourceDoesNothing) {
    AudioSource& source = Source("Muted");
    source.Object().SetActive(false);
    // The call is dropped rather than kept for later: no sound and no event.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(audio.Trace().empty());
}

TEST_F(AudioTest, SystemGoingFirstLeavesSourcesSilent) {
    // Held in an optional so that the test can end its life before the world's, the reverse of the
    // fixture's order.
    std::optional<AudioSystem> early(std::in_place);
    // The fixture's system makes way, so the source created below plays through `early`.
    world.RemoveSystem(audio);
    world.AddSystem(*early);
    auto& source = world.CreateObject("S").AddComponent<AudioSource>();
    source.SetClip(early->Clips().LoadAsset(world, "sounds/one_second.wav"));
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    // Taken out of the world before it is destroyed, so the world's later steps don't reach a dead
    // system.
    world.RemoveSystem(*early);
    early.reset();
    // The source still exists, holding a clip that came from the destroyed system. Asking,
    // stopping and stepping must all cope with having no system behind them.
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();
    world.Step(FRAME);
}

// --- Authored sources -------------------------------------------------------

TEST_F(AudioTest, AuthoredSourcePlaysOnStart) {
    auto error = world.LoadSceneFromJson("Sea", nlohmann::json::parse(R"({"objects": [
        {"name": "Waves", "components": [{"type": "AudioSource", "clip": {"asset": "sounds/one_second.wav"},
            "volume": 0.3, "pitch": 1, "loop": true, "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": {"asset": "sounds/shot.wav"},
            "playOnAwake": false}]}]})"),
                                         "scenes/Sea.json");
    // The stream after a gtest assertion is evaluated only when it fails, so the error is
    // dereferenced only when there is one.
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(audio.Trace().empty()) << "nothing plays before the first frame";
    world.Step(FRAME);
    ASSERT_EQ(audio.Trace().size(), 1u);
    const AudioEvent& e = audio.Trace()[0];
    EXPECT_EQ(e.clip, "sounds/one_second.wav");
    EXPECT_EQ(e.source, "Waves");
    EXPECT_EQ(e.frame, 1);
    EXPECT_FLOAT_EQ(e.volume, 0.3f);
    EXPECT_TRUE(e.loop);

    // A data-named call plays the quiet one.
    ASSERT_TRUE(engine::CallMethod(*world.FindRoot("Quiet"), "Play"));
    EXPECT_EQ(audio.CountPlays("sounds/shot.wav", 1), 1);
}

// --- Clips ------------------------------------------------------------------

TEST_F(AudioTest, ClipsAreSharedAndUnusedOnesReleased) {
    AudioSource& holder = Source("Holder", "sounds/one_second.wav");
    auto again = audio.Clips().LoadAsset(world, "sounds/one_second.wav");
    EXPECT_EQ(again, holder.Clip()) << "one decoded copy per file";
    // The full path and the asset name lead to the same file and therefore to the same clip.
    EXPECT_EQ(audio.Clips().LoadFile(dir.Path() + "/sounds/one_second.wav"), holder.Clip());
    // Dropped so that the holder is the clip's one user outside the library, which the counts
    // below depend on.
    again.reset();
    // The returned pointer goes at the end of this statement, which leaves shot.wav held by the
    // library alone.
    ASSERT_NE(audio.Clips().LoadAsset(world, "sounds/shot.wav"), nullptr);
    ASSERT_EQ(audio.Clips().Size(), 2u);

    EXPECT_EQ(audio.Clips().ReleaseUnused(), 1u) << "shot.wav had no user left";
    EXPECT_EQ(audio.Clips().Size(), 1u);

    holder.Play();
    // Takes effect in the next Step. Until then the source and its playing sound keep their
    // references, so nothing can be released.
    world.Destroy(holder.Object());
    EXPECT_EQ(audio.Clips().ReleaseUnused(), 0u) << "the source and its sound still hold it";
    world.Step(FRAME);
    EXPECT_EQ(audio.Clips().ReleaseUnused(), 1u);
    EXPECT_EQ(audio.Clips().Size(), 0u);
}

TEST_F(AudioTest, WavFormatsDecodeToClipFormat) {
    // The first entry has the clips' own rate; the others add stereo, lower and higher rates and
    // 8-bit samples, which the loader has to convert to 44100 Hz 16-bit stereo.
    const WavFormat formats[] = {{44100, 1, 16}, {44100, 2, 16}, {22050, 1, 16}, {11025, 2, 8}, {48000, 1, 16}};
    for (const WavFormat& f : formats) {
        SCOPED_TRACE(testing::Message() << f.rate << " Hz, " << f.channels << " ch, " << f.bits << " bit");
        std::string path = dir.Write("formats/" + std::to_string(f.rate) + "_" + std::to_string(f.channels) + "_" +
                                         std::to_string(f.bits) + ".wav",
                                     MakeWav(0.5, f));
        auto clip = audio.Clips().LoadFile(path);
        ASSERT_NE(clip, nullptr);
        // Converting the rate may gain or lose a few frames at the edges, so the length is
        // compared within 5 ms.
        EXPECT_NEAR(clip->Length(), 0.5, 0.005);
        const auto& s = *clip->Samples();
        if (f.channels == 1) {
            // ASSERT ends the test at the first differing pair instead of reporting thousands of
            // them.
            for (size_t i = 0; i < s.size(); i += 2) ASSERT_EQ(s[i], s[i + 1]) << "mono goes to both sides";
        }
    }
}

TEST_F(AudioTest, BadClipFilesGiveAnErrorNamingTheFile) {
    dir.Write("sounds/corrupt.wav", "RIFFxxxxWAVEjunkjunkjunk");
    dir.Write("sounds/empty.wav", "");
    dir.Write("sounds/text.wav", "this is no sound");
    // Starts like an Ogg file but holds no Vorbis header, so it is left to the mixer, and the
    // headless system has none open.
    dir.Write("sounds/music.ogg", "OggS and then nothing useful");
    struct Case {
        const char* asset;
        const char* reason;
    };
    for (Case c : {Case{"sounds/missing.wav", "no such file"}, Case{"sounds/corrupt.wav", "WAV"},
                   Case{"sounds/empty.wav", "WAV"}, Case{"sounds/text.wav", "WAV"},
                   Case{"sounds/music.ogg", "only while an audio device is open"}}) {
        SCOPED_TRACE(c.asset);
        LogCapture log;
        // The capture above is new for each case, so the one entry expected below belongs to this
        // load alone.
        EXPECT_EQ(audio.Clips().LoadAsset(world, c.asset), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, Log::Level::Error);
        EXPECT_THAT(log.Entries()[0].message, testing::HasSubstr(c.asset));
        EXPECT_THAT(log.Entries()[0].message, testing::HasSubstr(c.reason));
    }
    LogCapture log;
    EXPECT_EQ(audio.Clips().LoadFile("/no/such/dir/boom.wav"), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "/no/such/dir/boom.wav"));
    // A failed load leaves no entry behind in the library.
    EXPECT_EQ(audio.Clips().Size(), 0u);
}

TEST_F(AudioTest, AuthoredCorruptClipLogsOnceAndStaysSilent) {
    dir.Write("sounds/corrupt.wav", "RIFF....WAVEfmt garbage");
    // Starts before the scene loads, so the failure is counted wherever between loading and the
    // first frame it is reported.
    LogCapture log;
    auto error = world.LoadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": {"asset": "sounds/corrupt.wav"}}]}]})"),
                                         "scenes/Bad.json");
    ASSERT_FALSE(error) << *error;
    world.Step(FRAME);
    auto* source = world.FindFirst<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Without a clip this does nothing. Neither the first frame nor this call may try the file
    // again and log a second line.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count("sounds/corrupt.wav"), 1);
    EXPECT_TRUE(audio.Trace().empty());
}

// --- Ogg Vorbis and decoding on demand ----------------------------------------

/// The build's own synthesised shot, an Ogg Vorbis file.
std::string ShippedShot() { return ReadAll(std::filesystem::path(CORSAVO_GENERATED_ASSET_DIR) / "sounds/shot.ogg"); }

TEST_F(AudioTest, HeadlessKnowsAVorbisClipsLengthAndNeverDecodesIt) {
    dir.Write("sounds/vorbis.ogg", ShippedShot());
    AudioSource& source = Source("Gun", "sounds/vorbis.ogg");
    const auto clip = source.Clip();
    // Known from the file alone, with no samples decoded, and enough for the headless output to
    // time the sound.
    EXPECT_NEAR(clip->Length(), 0.55, 1e-3);
    EXPECT_FALSE(clip->IsDecoded());

    source.Play();
    Run(0.5);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.2);
    EXPECT_FALSE(source.IsPlaying()) << "over after its length";
    // Frame 0, since Play came before the first step.
    EXPECT_EQ(audio.CountPlays("sounds/vorbis.ogg", 0), 1);
    EXPECT_FALSE(clip->IsDecoded()) << "the headless output heard it without its samples";

    // Asked for, the samples come at exactly the known length.
    EXPECT_EQ(clip->Samples()->size(), clip->Frames() * AudioClip::CHANNELS);
    EXPECT_TRUE(clip->IsDecoded());
}

TEST_F(AudioTest, ABackgroundDecodeGivesTheSamplesADecodeOnTheSpotGives) {
    // Two files with the same content, because loading one file twice would return the same clip
    // and leave nothing to compare.
    const std::string a = dir.Write("sounds/a.ogg", ShippedShot());
    const std::string b = dir.Write("sounds/b.ogg", ShippedShot());
    auto background = audio.Clips().LoadFile(a);
    auto onTheSpot = audio.Clips().LoadFile(b);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(onTheSpot, nullptr);
    background->DecodeInBackground();
    background->DecodeInBackground();  // once is enough; a second call changes nothing
    // Waits for the worker for at most 500 * 10 ms = 5 s. The assertion after the loop tells a
    // timeout from success.
    for (int i = 0; i < 500 && !background->IsDecoded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(background->IsDecoded());
    EXPECT_EQ(*background->Samples(), *onTheSpot->Samples());

    // Let go while a worker still decodes it: the clip waits for the worker.
    auto dropped = audio.Clips().LoadFile(dir.Write("sounds/c.ogg", ShippedShot()));
    dropped->DecodeInBackground();
    // Only the test's reference goes here. The library still owns the clip, so it is ReleaseUnused
    // that destroys it and has to wait for the worker. The other two clips are still held, hence
    // the count of 1.
    dropped.reset();
    EXPECT_EQ(audio.Clips().ReleaseUnused(), 1u);
}

TEST_F(AudioTest, BrokenVorbisFilesNameTheFileAndDamagedAudioKeepsItsLength) {
    const std::string good = ShippedShot();
    // Makes sure the real file was read and is far longer than the 80 bytes kept of it below.
    ASSERT_GT(good.size(), 4000u);
    dir.Write("sounds/cut.ogg", good.substr(0, 80));  // the first header, cut off
    // An Ogg file of another codec: left to the mixer, which is closed headless.
    dir.Write("sounds/opus.ogg", std::string("OggS") + std::string(24, '\0') + "OpusHead" + std::string(64, '\1'));
    struct Case {
        const char* asset;
        const char* reason;
    };
    for (Case c : {Case{"sounds/cut.ogg", "not a readable Ogg Vorbis file"},
                   Case{"sounds/opus.ogg", "only while an audio device is open"}}) {
        SCOPED_TRACE(c.asset);
        LogCapture log;
        EXPECT_EQ(audio.Clips().LoadAsset(world, c.asset), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_THAT(log.Entries()[0].message, testing::HasSubstr(c.asset));
        EXPECT_THAT(log.Entries()[0].message, testing::HasSubstr(c.reason));
    }

    // Headers and last page intact, the audio between them overwritten: it
    // loads at its full length and decodes to that length, whatever it can read.
    const std::string music = ReadAll(std::filesystem::path(CORSAVO_GENERATED_ASSET_DIR) / "sounds/intro_waves.ogg");
    std::string damaged = music;
    // Overwrites the middle third only. An Ogg stream has its headers at the front, and its length
    // comes from the last page, so both survive.
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(music.size() / 3),
              damaged.begin() + static_cast<std::ptrdiff_t>(music.size() * 2 / 3), '\x55');
    auto intact = audio.Clips().LoadFile(dir.Write("sounds/intact.ogg", music));
    auto clip = audio.Clips().LoadFile(dir.Write("sounds/damaged.ogg", damaged));
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(intact, nullptr);
    EXPECT_EQ(clip->Frames(), intact->Frames());
    EXPECT_EQ(clip->Samples()->size(), intact->Frames() * AudioClip::CHANNELS);
    // Shows that the damage really hit audio data. Without it, the equal lengths above would prove
    // nothing.
    EXPECT_NE(*clip->Samples(), *intact->Samples());
}

// --- The SDL output without a device ------------------------------------------

/// Sets SDL_AUDIODRIVER for the scope and restores it after.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // Copied into a string, because the pointer from getenv may become invalid once setenv
        // changes the variable.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        // An empty optional means the variable was not set before, which is different from set but
        // empty, so it is removed again.
        if (previous) setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> previous;
};

TEST(AudioSdlTest, NoDeviceMeansSilentWithOneLogLine) {
    TempDir dir;
    dir.Write("sounds/tone.wav", MakeWav(0.5));
    AudioDriverScope driver("corsavo-no-such-driver");
    LogCapture log;
    // The capture is already running here, so it catches the warning about the missing device.
    AudioSystem audio(AudioSystem::Backend::Sdl);
    EXPECT_STREQ(audio.BackendName(), "silent");
    EXPECT_FALSE(audio.Audible());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Log::Level::Warning);
    EXPECT_THAT(log.Entries()[0].message, testing::HasSubstr("silent"));

    // The game goes on: sources play, time passes, sounds end.
    {
        // The inner block ends the world before the audio system, and lets the log be checked
        // after both have parted.
        World::Config config;
        config.assetDir = dir.Path();
        World world(config);
        world.AddSystem(audio);
        auto& source = world.CreateObject("S").AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(audio.Clips().LoadAsset(world, "sounds/tone.wav"));
        // With 0.4 s of the tone left at pitch 1.5 the sound lasts about 0.27 s, so the four steps
        // below, 0.4 s, take it past its end.
        source.SetPitch(1.5f);
        source.SetTime(0.1);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        for (int i = 0; i < 4; ++i) world.Step(FRAME);
        EXPECT_FALSE(source.IsPlaying());
        // Looping, so only the destruction of the source can bring the playing count to 0.
        source.SetLoop(true);
        source.Play();
        world.Step(FRAME);
        world.Destroy(source.Object());
        world.Step(FRAME);
        EXPECT_EQ(audio.PlayingCount(), 0u);
        world.RemoveSystem(audio);
    }
    EXPECT_EQ(log.Entries().size(), 1u) << "playing without a device adds no lines";
    EXPECT_TRUE(audio.Trace().empty()) << "only the headless output keeps a trace";
}

TEST(AudioSdlTest, SecondSdlSystemRunsSilentBesideTheFirst) {
    AudioDriverScope driver("dummy");
    LogCapture log;
    AudioSystem first(AudioSystem::Backend::Sdl);
    EXPECT_STREQ(first.BackendName(), "sdl");
    EXPECT_EQ(log.Entries().size(), 0u);
    // SDL_mixer keeps one device for the whole process and the first system has it, so this one
    // falls back to silence and says so in one line.
    AudioSystem second(AudioSystem::Backend::Sdl);
    EXPECT_STREQ(second.BackendName(), "silent");
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(AudioSdlTest, TheDeviceOpensAfterTheFirstFrameAndASoundStartedBeforeJoinsIt) {
    AudioDriverScope driver("dummy");
    AudioSystem audio(AudioSystem::Backend::Sdl);
    World world;
    world.AddSystem(audio);
    auto& source = world.CreateObject("Music").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(audio.Clips().LoadFile(std::string(CORSAVO_GENERATED_ASSET_DIR) + "/sounds/intro_waves.ogg"));
    ASSERT_NE(source.Clip(), nullptr);
    // Each pass of the wait below adds 0.1 s of world time, up to 100 s in all. Without the loop
    // the music could end before the device is there.
    source.SetLoop(true);
    // Played before any frame, so the system has to time the sound by itself until there is a
    // mixer to give it to.
    source.Play();
    world.Step(FRAME);
    EXPECT_FALSE(audio.OutputReady()) << "the first frame waited for no device";
    EXPECT_FALSE(source.Clip()->IsDecoded()) << "nothing is decoded before a device is known to play";
    EXPECT_TRUE(source.IsPlaying());

    // From the second frame on the device opens beside the frames; once it is
    // there, the waiting music is handed to the mixer's stream where it has got to.
    // The mixer is asked only once it is open: before, it is not there.
    for (int i = 0; i < 1000 && !(audio.OutputReady() && Mix_PlayingMusic() > 0); ++i) {
        world.Step(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(audio.OutputReady());
    EXPECT_STREQ(audio.BackendName(), "sdl");
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the sound reached the mixer";
    EXPECT_FALSE(source.Clip()->IsDecoded()) << "streamed, not decoded whole";
    // The wait ends at most one short sleep after the step that started the stream, so the two
    // clocks have hardly had time to part. The tolerance is one and a half frames.
    EXPECT_NEAR(Mix_GetMusicPosition(nullptr), source.Time(), 0.15);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    // Takes effect at once, with no step in between.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    world.RemoveSystem(audio);
}

TEST(AudioSdlTest, AClipIsDecodedAtItsFirstPlayOnceAndABrokenOneIsReportedThenAndPlaysSilent) {
    const std::string sounds = std::string(CORSAVO_GENERATED_ASSET_DIR) + "/sounds/";
    AudioDriverScope driver("dummy");
    AudioSystem audio(AudioSystem::Backend::Sdl);
    ASSERT_STREQ(audio.BackendName(), "sdl");  // the device is open from the start
    World world;
    world.AddSystem(audio);
    // The return type is spelled out because a lambda would otherwise deduce a plain AudioSource
    // and try to return a copy.
    auto source = [&](const char* name, const std::string& file) -> AudioSource& {
        auto& s = world.CreateObject(name).AddComponent<AudioSource>();
        s.SetPlayOnAwake(false);
        s.SetClip(audio.Clips().LoadFile(file));
        return s;
    };
    AudioSource& gun = source("Gun", sounds + "shot.ogg");
    AudioSource& win = source("Win", sounds + "win.ogg");
    AudioSource& music = source("Music", sounds + "intro_waves.ogg");
    // A file whose headers read but whose audio does not decode: libvorbisfile
    // skips what it cannot read, so the failure is the decoder's own.
    int decodes = 0;
    AudioSource& bad = source("Bad", sounds + "death.ogg");
    // Built by hand with a known length of RATE / 2 frames, half a second, and a decoder that
    // counts its calls and fails each time. It replaces the real clip loaded just above.
    bad.SetClip(std::make_shared<AudioClip>("sounds/bad.ogg", AudioClip::RATE / 2,
                                            [&decodes](engine::PcmSamples&, std::string& error) {
                                                ++decodes;
                                                error = "broken Ogg Vorbis audio: a broken link in the stream";
                                                return false;
                                            }));
    for (AudioSource* s : {&gun, &win, &music, &bad}) ASSERT_NE(s->Clip(), nullptr);
    // A few idle frames give any decoding that happens too early the chance to show.
    for (int i = 0; i < 5; ++i) world.Step(FRAME);
    for (AudioSource* s : {&gun, &win, &music, &bad}) {
        EXPECT_FALSE(s->Clip()->IsDecoded()) << s->Clip()->Name() << ": decoded before it was played";
    }
    EXPECT_EQ(decodes, 0);

    // A short effect is decoded on the spot and heard in the same frame; the
    // others stay as they were.
    gun.Play();
    EXPECT_TRUE(gun.Clip()->IsDecoded());
    // With -1 the mixer counts all its effect channels. Music has a stream of its own and is not
    // in this number.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(win.Clip()->IsDecoded());
    EXPECT_FALSE(music.Clip()->IsDecoded());
    // The clip keeps this buffer alive, so an equal address after the second play means the same
    // samples and not new ones in reused memory.
    const engine::PcmSamples* first = gun.Clip()->Samples().get();
    world.Step(FRAME);
    gun.Play();
    EXPECT_EQ(gun.Clip()->Samples().get(), first) << "decoded once, not at every play";

    // The music streams from its file: heard at once, never decoded whole,
    // at the source's volume, from where SetTime put it.
    gun.Stop();
    ASSERT_EQ(Mix_Playing(-1), 0);
    music.SetLoop(true);
    music.Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_FALSE(music.Clip()->IsDecoded());
    EXPECT_FALSE(music.Clip()->DecodingInBackground());
    music.SetVolume(0.5f);
    // Passing -1 asks for the volume without changing it. Half of the source's range corresponds
    // to half of the mixer's.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    // Inside the piece, which lasts at least 16 s. The seek must not interrupt the stream.
    music.SetTime(12.5);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The mixer's position is compared loosely, the source's own clock almost exactly: Time
    // reports what SetTime was given, not what the mixer measured.
    EXPECT_NEAR(Mix_GetMusicPosition(nullptr), 12.5, 0.1);
    EXPECT_NEAR(music.Time(), 12.5, 1e-9);

    // A second long piece while the stream is taken goes to a worker: the
    // frame does not wait for it, its time runs meanwhile, and the mixer gets
    // it once it is there.
    AudioSource& echo = source("Echo", sounds + "intro_waves.ogg");
    echo.Play();
    EXPECT_TRUE(echo.Clip()->DecodingInBackground());
    EXPECT_TRUE(echo.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Keeps stepping while it waits, because the finished samples are handed to the mixer during a
    // frame.
    for (int i = 0; i < 500 && Mix_Playing(-1) == 0; ++i) {
        world.Step(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(echo.Clip()->IsDecoded());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the second piece reached the mixer";
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the first still streams";
    echo.Stop();
    music.Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(win.Clip()->IsDecoded());

    // A clip that does not decode says so when first played, with its name
    // and the reason, and plays as silence of its length.
    LogCapture log;
    bad.Play();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Log::Level::Error);
    EXPECT_THAT(log.Entries()[0].message, testing::HasSubstr("sounds/bad.ogg"));
    EXPECT_THAT(log.Entries()[0].message, testing::HasSubstr("broken Ogg Vorbis audio"));
    EXPECT_TRUE(bad.IsPlaying());
    // After the failure the clip holds zeros for its full length, so the sound is timed like any
    // other.
    const auto& silence = *bad.Clip()->Samples();
    EXPECT_EQ(silence.size(), bad.Clip()->Frames() * AudioClip::CHANNELS);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int16_t v) { return v == 0; }));
    // The silence counts as the clip's samples from now on, so a second play neither calls the
    // decoder nor logs again.
    bad.Play();
    world.Step(FRAME);
    EXPECT_EQ(log.Entries().size(), 1u) << "reported once";
    EXPECT_EQ(decodes, 1);
    world.RemoveSystem(audio);
}

// --- The sound generator ----------------------------------------------------

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    // In file order, without splitting channels. The generator test checks that there is just one.
    std::vector<int16_t> samples;
};

/// Reads the canonical 44-byte-header layout the generator writes; nullopt when it is not that.
std::optional<Wav> ParseWav(const std::string& bytes) {
    // Reads n bytes from the highest down, lowest byte first in the file: 44 AC 00 00 gives 0xAC44
    // = 44100. The cast to unsigned char stops bytes above 0x7f from being sign-extended. It does
    // not check bounds, so the caller must.
    auto u = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    // The size test has to come first, because the later ones read fixed offsets up to byte 43.
    // Both stored sizes must match the file exactly, so a cut file or one with further chunks is
    // refused.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0 || u(4, 4) != bytes.size() - 8 || u(40, 4) != bytes.size() - 44) {
        return std::nullopt;
    }
    Wav w;
    w.format = static_cast<int>(u(20, 2));
    w.channels = static_cast<int>(u(22, 2));
    w.rate = static_cast<int>(u(24, 4));
    w.bits = static_cast<int>(u(34, 2));
    // The cast restores the sign: 0xD8F0 reads as 55536 and becomes -10000. A single odd byte at
    // the end is ignored.
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) w.samples.push_back(static_cast<int16_t>(u(at, 2)));
    return w;
}

TEST(SoundGeneratorTest, WritesTheSameSoundsEveryRunAndTheVorbisFilesHoldThem) {
    TempDir first, second, reference;
    for (const TempDir* d : {&first, &second}) {
        // The program and folder are quoted so that paths with spaces reach the shell as one
        // argument each.
        std::string command = std::string("\"") + CORSAVO_MAKE_SOUNDS + "\" \"" + d->Path() + "/sounds\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // A third run writes plain WAV: the sound before encoding, against which the Vorbis files are
    // measured.
    std::string command = std::string("\"") + CORSAVO_MAKE_SOUNDS + "\" --wav \"" + reference.Path() + "/sounds\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
        bool loops;
    };
    const Expect sounds[] = {{"shot", 0.2, 1.0, false},  {"boat_flip", 0.1, 0.6, false},
                             {"death", 0.5, 2.5, false}, {"game_over", 0.8, 3.0, false},
                             {"win", 0.8, 3.0, false},   {"intro_waves", 16, 24, true}};
    // 32767 * 10^(-1/20) is about 29203.6, cut to 29203. The lower bound used below is half of
    // that, some 6 dB less.
    const int16_t maxPeak = static_cast<int16_t>(32767 * std::pow(10.0, -1.0 / 20));  // -1 dBFS
    for (const Expect& s : sounds) {
        SCOPED_TRACE(s.name);
        const std::string ogg = std::string("sounds/") + s.name + ".ogg";
        std::string bytes = ReadAll(std::filesystem::path(first.Path()) / ogg);
        // Also catches a missing file: ReadAll returns an empty string for it, and two empty
        // strings would pass the comparisons that follow.
        EXPECT_EQ(bytes.compare(0, 4, "OggS"), 0) << "not an Ogg file";
        EXPECT_EQ(bytes, ReadAll(std::filesystem::path(second.Path()) / ogg)) << "not deterministic";
        EXPECT_EQ(bytes, ReadAll(std::filesystem::path(CORSAVO_GENERATED_ASSET_DIR) / ogg))
            << "the build's copy differs from a fresh run";

        // The synthesised sound itself, as --wav writes it.
        std::optional<Wav> wav =
            ParseWav(ReadAll(std::filesystem::path(reference.Path()) / "sounds" / (std::string(s.name) + ".wav")));
        ASSERT_TRUE(wav.has_value()) << "malformed WAV";
        EXPECT_EQ(wav->format, 1);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->rate, 44100);
        EXPECT_EQ(wav->bits, 16);
        const auto& x = wav->samples;
        double seconds = static_cast<double>(x.size()) / wav->rate;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LE(seconds, s.maxSeconds);

        int peak = 0, maxStep = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            // Widened to int first, so that the magnitude of -32768 can be represented.
            peak = std::max(peak, std::abs(static_cast<int>(x[i])));
            if (i > 0) maxStep = std::max(maxStep, std::abs(x[i] - x[i - 1]));
        }
        EXPECT_LE(peak, maxPeak);
        EXPECT_GE(peak, maxPeak / 2) << "suspiciously quiet";
        if (s.loops) {
            // The jump from the last sample back to the first may be no larger than the largest
            // step inside the sound, so the seam does not stand out.
            EXPECT_LE(std::abs(x.back() - x.front()), maxStep) << "the loop's end does not meet its start";
        } else {
            // A one-shot must start and end near silence: 64 of 32767 is about -54 dB.
            EXPECT_LE(std::abs(x.front()), 64) << "starts with a click";
            EXPECT_LE(std::abs(x.back()), 64) << "ends with a click";
        }

        // The engine reads the Vorbis file at the synthesised length, with no
        // device and without decoding it.
        AudioSystem audio;
        auto clip = audio.Clips().LoadFile((std::filesystem::path(first.Path()) / ogg).string());
        ASSERT_NE(clip, nullptr);
        // Exact, to the frame: encoding must neither pad the sound nor shorten it.
        EXPECT_EQ(clip->Frames(), x.size());
        EXPECT_FALSE(clip->IsDecoded());

        // Decoded, it is the same sound: both sides alike, nothing clipped, and
        // every 50 ms at the level it was written at.
        const auto& y = *clip->Samples();
        // Two samples for each mono frame. ASSERT, because the loops below index y by the length
        // of x.
        ASSERT_EQ(y.size(), x.size() * 2);
        int decodedPeak = 0, decodedStep = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            ASSERT_EQ(y[i * 2], y[i * 2 + 1]) << "frame " << i;
            decodedPeak = std::max(decodedPeak, std::abs(static_cast<int>(y[i * 2])));
            // Compares left samples only, two places apart in the interleaved data; the right side
            // was just checked to be equal.
            if (i > 0) decodedStep = std::max(decodedStep, std::abs(y[i * 2] - y[i * 2 - 2]));
        }
        EXPECT_LT(decodedPeak, 32767) << "the encoding clips";
        // 50 ms at 44100 Hz. The windows don't overlap, and an incomplete one at the end is left
        // out.
        constexpr size_t WINDOW = 2205;
        double worstDb = 0;
        for (size_t at = 0; at + WINDOW <= x.size(); at += WINDOW) {
            double written = 0, heard = 0;
            for (size_t i = at; i < at + WINDOW; ++i) {
                // Sums of squares, the energy of the window. Comparing energy instead of single
                // samples allows for the small changes a lossy codec makes.
                written += static_cast<double>(x[i]) * x[i];
                heard += static_cast<double>(y[i * 2]) * y[i * 2];
            }
            // The limit is a mean square of 100 * 100. It also skips windows of pure silence,
            // which would make the division below divide by zero.
            if (written < WINDOW * 100.0 * 100.0) continue;  // below -50 dBFS: the fades' tails
            // Deviations in either direction count, and the worst window decides. Energy 1.25
            // times as high is 0.97 dB and passes; a window that decodes to silence gives infinity
            // and fails.
            worstDb = std::max(worstDb, std::abs(10 * std::log10(heard / written)));
        }
        EXPECT_LE(worstDb, 1.0) << "a stretch of the decoded sound is louder or quieter than written";
        if (s.loops) {
            // The same seam check on the decoded left channel, whose last sample is second from
            // the end.
            EXPECT_LE(std::abs(y[y.size() - 2] - y[0]), decodedStep)
                << "the decoded loop's end does not meet its start";
        }
    }
}

}  // namespace
