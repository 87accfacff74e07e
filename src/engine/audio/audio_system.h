// The world's sound output. It keeps what every AudioSource is playing, moves
// it on each frame by the world's real time (sound ignores the time scale),
// and hands it to one of its outputs:
//
//   Sdl        SDL_mixer on the default device, opened on a worker thread
//              once the first frame is out (or when a query needs it). When
//              none opens (no sound card, a CI machine) it logs one warning
//              and goes on silent, on SDL's "dummy" device when that opens (so
//              MP3 and the mixer's other formats still load) and without any
//              device otherwise. Only one Sdl system may hold the device at a
//              time; a second one runs silent.
//   Headless   No SDL audio at all; records every play and stop in a trace so
//              tests can assert what was heard. Reads WAV and Ogg Vorbis.
//   Silent     No SDL audio and no trace: the bookkeeping alone, for measuring
//              it. Reads WAV and Ogg Vorbis.
//
// Timing is the same for all outputs: a sound lasts its clip's length divided
// by its pitch, so IsPlaying and Time are deterministic under a fixed frame step.
// Only a device that plays decodes samples, and only at a clip's first play
// there: a short clip on the spot, a long one on a worker; a long Ogg Vorbis
// piece (the music) is streamed from its file instead. A sound started
// before the device is open, or while its clip is still decoding on a worker,
// keeps its time and is handed to the device where it has got to once both
// are ready.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/frame_order.h"

namespace engine {

class AudioSource;

/// One line of the headless trace.
struct AudioEvent {
    enum class Kind { Play, Stop };
    Kind kind;
    long frame;  // World::Time().FrameCount() when it happened
    // Both name views stay valid as long as the audio system.
    std::string_view clip;    // AudioClip::Name()
    std::string_view source;  // the source's object path
    float volume;
    float pitch;
    bool loop;
    double time;  // play position in clip seconds: where it started, or where it stopped
};

class AudioSystem : public FrameSystem {
public:
    enum class Backend { Sdl, Headless, Silent };
    class Output;

    /// Never throws and never fails; the Sdl device opens later (see above).
    explicit AudioSystem(Backend backend = Backend::Headless);
    /// Stops every sound; its world must be gone or have removed it first.
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// "sdl" (a device plays), "silent" (no device opened) or "headless".
    /// Both open the Sdl device now, and wait for it, if it is not open yet.
    const char* BackendName() const;
    bool Audible() const;
    /// Whether the output is there yet (the Sdl device opened, or failed to); never waits.
    bool OutputReady() const { return Ready() != nullptr; }

    /// The clips of this system's sources; the audio manager loads through it too.
    /// Only a file that the mixer alone reads (MP3, ...) waits for the device.
    AudioClipCache& Clips() { return clips; }

    void StopAll();
    size_t PlayingCount() const { return voices.size(); }

    /// What the headless output heard, oldest first; always empty for the others.
    const std::vector<AudioEvent>& Trace() const;
    void ClearTrace();
    /// Plays of the clip named `clip` in frame `frame`.
    int CountPlays(std::string_view clip, long frame) const;

    /// Ends finished sounds, restarts loops, stops those of sources gone, disabled or deactivated.
    void PollInput(World& world) override;
    /// Stops the sounds of sources destroyed this frame.
    void BeforeDestroys(World& world) override;

    struct Voice;

private:
    friend class AudioSource;

    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    double Time(const AudioSource& source) const;
    void Seek(AudioSource& source, double seconds);
    void Changed(AudioSource& source);

    void StopVoice(size_t at, long frame, double now);
    /// Takes the voice at `at` out of the list and keeps it for reuse.
    void Release(size_t at);
    /// The list position of voice `id`; voices.size() when none.
    size_t IndexOf(uint32_t id) const;
    /// Plays `voice` from `offset` on the output, or marks it waiting when there is no output yet.
    void Restart(Voice& voice, double now, double offset);
    void Halt(Voice& voice);
    /// Hands the waiting voices whose clips are ready to the output, at their present positions.
    void StartWaiting(double now);
    void Sweep(World& world);
    Voice* Find(const AudioSource& source) const;
    static double Position(const Voice& voice, double now);
    void Note(AudioEvent::Kind kind, const Voice& voice, long frame, double time);

    /// The output, opening the device now and waiting for it if need be.
    Output& Out() const;
    /// The output when there is one already; never waits.
    Output* Ready() const;
    void StartOpening() const;
    /// Takes the finished opening's output, or the silent one after it failed.
    void TakeOpened() const;

    AudioClipCache clips;
    mutable std::unique_ptr<Output> output;
    std::string pathScratch;  // a source's object path, built for the trace
    /// Opening a sound device can take a tenth of a second, or longer where
    /// there is none; it happens beside the frames after the first.
    mutable std::future<std::pair<std::unique_ptr<Output>, std::string>> opening;
    int framesSeen = 0;
    static constexpr size_t RESERVED_VOICES = 16;
    std::vector<std::unique_ptr<Voice>> voices;  // in start order, so sorted by id
    std::vector<std::unique_ptr<Voice>> spare;   // finished voices, kept for the next sounds
    uint32_t nextVoice = 1;
    bool claimedDevice = false;
};

}  // namespace engine
