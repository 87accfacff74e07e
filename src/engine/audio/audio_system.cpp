#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <system_error>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

struct AudioSystem::Voice {
    uint32_t id = 0;
    Handle<AudioSource> source;
    std::string_view sourcePath;  // kept for the trace once the source is gone (see Output::Keep)
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    double segmentStart = 0;   // real time at which the output last (re)started
    double segmentOffset = 0;  // clip seconds it started from
    bool outputLoops = false;  // the output repeats the whole clip by itself
    bool waiting = false;      // not handed to the output yet: no device yet, or its clip still decoding

    // For the mixer: a chunk that points into `pcm` at the start offset, so
    // `pcm` must outlive the channel's use of it.
    std::shared_ptr<const PcmSamples> pcm;
    Mix_Chunk chunk{};
    int channel = -1;
};

class AudioSystem::Output {
public:
    virtual ~Output() = default;
    virtual const char* Name() const = 0;
    virtual bool Audible() const { return false; }
    /// Whether Start reads the clip's samples (so they must be decoded first).
    virtual bool NeedsSamples() const { return false; }
    /// Whether Start would stream `voice`'s clip from its file rather than read its samples.
    virtual bool Streams(const Voice& voice) const {
        (void)voice;
        return false;
    }
    /// Plays `voice` from `offset` clip seconds; with loopForever the whole clip repeats.
    virtual void Start(Voice& voice, double offset, bool loopForever) {
        (void)voice;
        (void)offset;
        (void)loopForever;
    }
    virtual void Halt(Voice& voice) { (void)voice; }
    virtual void VolumeChanged(Voice& voice) { (void)voice; }
    // A sink: the tracing output moves the event into its list.
    virtual void Note(AudioEvent event) { (void)event; }  // NOLINT(performance-unnecessary-value-param)
    virtual std::vector<AudioEvent>* Trace() { return nullptr; }
    /// A copy of `name` that lives as long as the output, for the trace; the
    /// same name is kept once.
    virtual std::string_view Keep(std::string_view name) { return name; }
};

namespace {

class SilentOutput final : public AudioSystem::Output {
public:
    const char* Name() const override { return "silent"; }
};

class HeadlessOutput final : public AudioSystem::Output {
public:
    const char* Name() const override { return "headless"; }
    // Room for the sounds of a long run and for their names, made up front,
    // so that noting a sound seldom allocates.
    HeadlessOutput() {
        trace.reserve(1024);
        kept.reserve(256);
        blocks.push_back(std::make_unique<char[]>(BLOCK_SIZE));
    }
    void Note(AudioEvent event) override { trace.push_back(event); }
    std::vector<AudioEvent>* Trace() override { return &trace; }
    std::string_view Keep(std::string_view name) override {
        for (std::string_view k : kept) {
            if (k == name) return k;
        }
        // Names go into fixed blocks that never move, so the views stay valid.
        if (blockSize - blockUsed < name.size()) {
            blockSize = std::max(BLOCK_SIZE, name.size());
            blocks.push_back(std::make_unique<char[]>(blockSize));
            blockUsed = 0;
        }
        char* at = blocks.back().get() + blockUsed;
        std::copy(name.begin(), name.end(), at);
        blockUsed += name.size();
        return kept.emplace_back(at, name.size());
    }

private:
    static constexpr size_t BLOCK_SIZE = 8192;
    std::vector<AudioEvent> trace;
    std::vector<std::string_view> kept;  // the names the trace's views point into
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t blockSize = BLOCK_SIZE;
    size_t blockUsed = 0;
};

constexpr int FIRST_CHANNELS = 16;
/// The longest clip decoded on the spot at its first play: three seconds
/// decode in a few milliseconds; longer ones go to a worker.
constexpr size_t DECODE_ON_THE_SPOT_FRAMES = size_t{3} * AudioClip::RATE;
constexpr int DEVICE_BUFFER_FRAMES = 1024;  // about 23 ms: short enough for effects
std::atomic<bool> mixerInUse = false;       // set and cleared by whoever opens the mixer

class MixerOutput final : public AudioSystem::Output {
public:
    explicit MixerOutput(bool audible) : audible(audible) {
        mixerInUse = true;
        owners.assign(static_cast<size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
    }
    ~MixerOutput() override {
        StopStream();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Mix_Quit();
        mixerInUse = false;
    }

    static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

    /// ALSA writes its own errors to stderr when a machine has no sound card;
    /// our one log line says it better. Reached at run time, so the game does
    /// not link ALSA itself.
    static void QuietAlsa() {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (alsa == nullptr) alsa = dlopen("libasound.so.2", RTLD_LAZY);
        if (alsa == nullptr) return;
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(&IgnoreAlsaError);
        }
    }

    /// Opens the mixer on `driver` (nullptr: SDL's choice); on failure leaves
    /// SDL audio closed and sets `error`.
    static bool Open(const char* driver, std::string& error) {
        QuietAlsa();
        if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok) error = SDL_GetError();
        if (driver != nullptr) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok) return false;
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        // No allowed changes: SDL converts for the device, so every chunk is in clip format.
        if (Mix_OpenAudioDevice(AudioClip::RATE, AUDIO_S16SYS, AudioClip::CHANNELS, DEVICE_BUFFER_FRAMES, nullptr, 0) !=
            0) {
            error = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    }

    const char* Name() const override { return audible ? "sdl" : "silent"; }
    bool Audible() const override { return audible; }
    bool NeedsSamples() const override { return audible; }

    /// A long Ogg Vorbis piece at its own pitch (the music) plays through the
    /// mixer's music stream, which decodes it a little at a time, instead of
    /// being decoded whole: 20 s of stereo would be 3.5 MiB. There is one
    /// stream; a second long piece at once is decoded as any clip.
    bool Streams(const AudioSystem::Voice& voice) const override {
        return audible && voice.pitch == 1 && voice.clip->StreamableFile() != nullptr &&
               voice.clip->Frames() > DECODE_ON_THE_SPOT_FRAMES && (streamOwner == 0 || streamOwner == voice.id);
    }

    void Start(AudioSystem::Voice& voice, double offset, bool loopForever) override {
        // The dummy device is kept for its decoders; what plays there is heard
        // by no one, so it is not decoded for it.
        if (!audible) return;
        if (Streams(voice)) {
            StartStream(voice, offset, loopForever);
            return;
        }
        voice.pcm = voice.clip->AtPitch(voice.pitch);
        const size_t frames = voice.pcm->size() / AudioClip::CHANNELS;
        const size_t first =
            std::min(frames, static_cast<size_t>(std::llround(offset * AudioClip::RATE / voice.pitch)));
        if (first >= frames) return;
        voice.chunk.allocated = 0;  // the samples belong to the clip
        voice.chunk.abuf =
            reinterpret_cast<Uint8*>(const_cast<int16_t*>(voice.pcm->data() + first * AudioClip::CHANNELS));
        voice.chunk.alen = static_cast<Uint32>((frames - first) * AudioClip::CHANNELS * sizeof(int16_t));
        voice.chunk.volume = MIX_MAX_VOLUME;

        int channel = FreeChannel();
        Mix_Volume(channel, Level(voice.volume));
        if (Mix_PlayChannel(channel, &voice.chunk, loopForever ? -1 : 0) < 0) {
            Log::Warning(std::string("audio: cannot play \"") + voice.clip->Name() + "\": " + Mix_GetError());
            voice.chunk = {};
            return;
        }
        owners[static_cast<size_t>(channel)] = voice.id;
        voice.channel = channel;
    }

    void Halt(AudioSystem::Voice& voice) override {
        if (streamOwner != 0 && streamOwner == voice.id) StopStream();
        // A channel whose sound ended may have been handed to another voice since.
        if (Owns(voice)) {
            Mix_HaltChannel(voice.channel);
            owners[static_cast<size_t>(voice.channel)] = 0;
        }
        voice.channel = -1;
        voice.chunk = {};
        voice.pcm.reset();
    }

    void VolumeChanged(AudioSystem::Voice& voice) override {
        if (Owns(voice)) Mix_Volume(voice.channel, Level(voice.volume));
        if (streamOwner != 0 && streamOwner == voice.id) Mix_VolumeMusic(Level(voice.volume));
    }

private:
    void StartStream(const AudioSystem::Voice& voice, double offset, bool loopForever) {
        const std::shared_ptr<const std::vector<uint8_t>>& file = voice.clip->StreamableFile();
        SDL_RWops* bytes = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
        Mix_Music* opened = bytes != nullptr ? Mix_LoadMUSType_RW(bytes, MUS_OGG, 1) : nullptr;
        if (opened == nullptr) {
            Log::Warning(std::string("audio: cannot play \"") + voice.clip->Name() + "\": " + Mix_GetError());
            return;
        }
        Mix_VolumeMusic(Level(voice.volume));
        // 0 plays it once; the loops that began mid-clip are restarted by the system.
        if (Mix_FadeInMusicPos(opened, loopForever ? -1 : 0, 0, offset) != 0) {
            Log::Warning(std::string("audio: cannot play \"") + voice.clip->Name() + "\": " + Mix_GetError());
            Mix_FreeMusic(opened);
            return;
        }
        music = opened;
        streamFile = file;  // read by the stream until it is freed
        streamOwner = voice.id;
    }

    void StopStream() {
        if (music != nullptr) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
        }
        music = nullptr;
        streamFile.reset();
        streamOwner = 0;
    }

    static int Level(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

    bool Owns(const AudioSystem::Voice& voice) const {
        return voice.channel >= 0 && owners[static_cast<size_t>(voice.channel)] == voice.id;
    }

    int FreeChannel() {
        for (size_t i = 0; i < owners.size(); ++i) {
            if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);
        }
        int first = static_cast<int>(owners.size());
        owners.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)), 0);
        return first;
    }

    bool audible;
    std::vector<uint32_t> owners;  // voice id per channel; 0: none
    Mix_Music* music = nullptr;    // the stream, while a voice plays through it
    std::shared_ptr<const std::vector<uint8_t>> streamFile;
    uint32_t streamOwner = 0;  // its voice's id; 0: none
};

/// Runs on a thread of its own, so it logs nothing and sets no SDL hint (SDL's
/// hints are not safe across threads): on failure it hands back SDL's reason.
/// SDL keeps per-thread data (its error text) for threads it did not create;
/// that goes with the thread.
std::pair<std::unique_ptr<AudioSystem::Output>, std::string> OpenSdlOutput() {
    std::string error;
    std::unique_ptr<AudioSystem::Output> output;
    if (MixerOutput::Open(nullptr, error)) output = std::make_unique<MixerOutput>(true);
    SDL_TLSCleanup();
    return {std::move(output), error};
}

/// After a failed open, on the main thread: the dummy device plays nothing but
/// keeps the mixer's decoders available.
std::unique_ptr<AudioSystem::Output> OpenSilentOutput(const std::string& error) {
    Log::Warning("audio: no sound device could be opened (" + error + "); the game runs silent");
    std::string dummyError;
    if (MixerOutput::Open("dummy", dummyError)) return std::make_unique<MixerOutput>(false);
    return std::make_unique<SilentOutput>();
}

const std::vector<AudioEvent> NO_EVENTS;

}  // namespace

AudioSystem::AudioSystem(Backend backend) {
    // Voices for as many sounds at once as a busy level plays, made up front.
    voices.reserve(RESERVED_VOICES);
    spare.reserve(RESERVED_VOICES);
    for (size_t i = 0; i < RESERVED_VOICES; ++i) spare.push_back(std::make_unique<Voice>());
    if (backend == Backend::Headless) {
        output = std::make_unique<HeadlessOutput>();
    } else if (backend == Backend::Silent) {
        output = std::make_unique<SilentOutput>();
    } else if (mixerInUse) {
        Log::Warning("audio: another AudioSystem holds the sound device; this one runs silent");
        output = std::make_unique<SilentOutput>();
    } else {
        mixerInUse = true;  // claimed now, so a second system is refused at once
        claimedDevice = true;
        // Files only the mixer reads need the device open; the rest never wait for it.
        clips.SetMixerOpener([this] { Out(); });
    }
}

void AudioSystem::StartOpening() const {
    if (output != nullptr || opening.valid()) return;
    try {
        opening = std::async(std::launch::async, OpenSdlOutput);
    } catch (const std::system_error&) {
        output = OpenSilentOutput("no thread to open it on");
    }
}

void AudioSystem::TakeOpened() const {
    auto [opened, error] = opening.get();
    output = opened != nullptr ? std::move(opened) : OpenSilentOutput(error);
}

AudioSystem::Output& AudioSystem::Out() const {
    StartOpening();
    if (opening.valid()) TakeOpened();
    return *output;
}

AudioSystem::Output* AudioSystem::Ready() const {
    if (opening.valid() && opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeOpened();
    return output.get();
}

AudioSystem::~AudioSystem() {
    if (opening.valid()) TakeOpened();  // a device still opening is waited for, then closed
    for (auto& voice : voices) {
        if (output != nullptr) output->Halt(*voice);
        if (AudioSource* source = voice->source.Get()) source->voice = 0;
    }
    voices.clear();
    output.reset();  // the mixer closes only after no chunk of a voice is in use
    if (claimedDevice) mixerInUse = false;
}

const char* AudioSystem::BackendName() const { return Out().Name(); }
bool AudioSystem::Audible() const { return Out().Audible(); }

// Only the headless output keeps a trace, and it is there from the start, so
// these never wait for a device.
const std::vector<AudioEvent>& AudioSystem::Trace() const {
    Output* out = Ready();
    const std::vector<AudioEvent>* trace = out != nullptr ? out->Trace() : nullptr;
    return trace != nullptr ? *trace : NO_EVENTS;
}

void AudioSystem::ClearTrace() {
    Output* out = Ready();
    if (auto* trace = out != nullptr ? out->Trace() : nullptr) trace->clear();
}

int AudioSystem::CountPlays(std::string_view clip, long frame) const {
    return static_cast<int>(std::count_if(Trace().begin(), Trace().end(), [&](const AudioEvent& e) {
        return e.kind == AudioEvent::Kind::Play && e.frame == frame && e.clip == clip;
    }));
}

void AudioSystem::StopAll() {
    World* world = World::CurrentOrNull();
    const long frame = world != nullptr ? world->Time().FrameCount() : 0;
    const double now = world != nullptr ? world->Time().RealTimeSinceStart() : 0;
    while (!voices.empty()) StopVoice(0, frame, now);
}

double AudioSystem::Position(const Voice& voice, double now) {
    double position = voice.segmentOffset + (now - voice.segmentStart) * voice.pitch;
    double length = voice.clip->Length();
    if (voice.loop && position >= length) position = std::fmod(position, length);
    return std::min(position, length);
}

void AudioSystem::Note(AudioEvent::Kind kind, const Voice& voice, long frame, double time) {
    Output* out = Ready();
    if (out == nullptr || out->Trace() == nullptr) return;
    out->Note(AudioEvent{kind, frame, out->Keep(voice.clip->Name()), voice.sourcePath, voice.volume, voice.pitch,
                         voice.loop, time});
}

void AudioSystem::Halt(Voice& voice) {
    if (Output* out = Ready()) out->Halt(voice);
    voice.waiting = false;
}

size_t AudioSystem::IndexOf(uint32_t id) const {
    if (id == 0) return voices.size();
    // Ids only grow, so the list is sorted by them.
    auto found =
        std::lower_bound(voices.begin(), voices.end(), id,
                         [](const std::unique_ptr<Voice>& voice, uint32_t value) { return voice->id < value; });
    return found != voices.end() && (*found)->id == id ? static_cast<size_t>(found - voices.begin()) : voices.size();
}

AudioSystem::Voice* AudioSystem::Find(const AudioSource& source) const {
    const size_t at = IndexOf(source.voice);
    return at < voices.size() ? voices[at].get() : nullptr;
}

void AudioSystem::Release(size_t at) {
    std::unique_ptr<Voice> voice = std::move(voices[at]);
    voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(at));
    voice->source = nullptr;
    voice->clip.reset();
    voice->pcm.reset();
    voice->waiting = false;
    spare.push_back(std::move(voice));
}

void AudioSystem::Restart(Voice& voice, double now, double offset) {
    Halt(voice);
    voice.segmentStart = now;
    voice.segmentOffset = offset;
    voice.outputLoops = voice.loop && offset == 0;
    Output* out = Ready();
    if (out == nullptr) {
        // The device is still to open: the sound keeps its time and joins the
        // output once there is one, where it has got to by then. Nothing is
        // decoded before it is known that the device plays.
        voice.waiting = true;
        return;
    }
    // A clip is decoded at its first play on a device that plays, and only
    // then: a short one on the spot (an effect takes about a millisecond), a
    // long one on a worker, which the sound waits for with its time running,
    // unless the output streams it from its file.
    if (out->NeedsSamples() && !out->Streams(voice) && !voice.clip->IsDecoded() &&
        (voice.clip->DecodingInBackground() || voice.clip->Frames() > DECODE_ON_THE_SPOT_FRAMES)) {
        voice.clip->DecodeInBackground();
        voice.waiting = true;
        return;
    }
    out->Start(voice, offset, voice.outputLoops);
}

void AudioSystem::StartWaiting(double now) {
    Output* out = Ready();
    if (out == nullptr) return;
    for (auto& voice : voices) {
        if (!voice->waiting) continue;
        // A clip still decoding on a worker goes on waiting, so no frame waits for a long piece of music.
        if (out->NeedsSamples() && !out->Streams(*voice) && !voice->clip->IsDecoded() &&
            voice->clip->DecodingInBackground()) {
            continue;
        }
        Restart(*voice, now, Position(*voice, now));
    }
}

void AudioSystem::StopVoice(size_t at, long frame, double now) {
    Voice& voice = *voices[at];
    if (AudioSource* source = voice.source.Get()) {
        source->voice = 0;
        source->startTime = 0;
    }
    Note(AudioEvent::Kind::Stop, voice, frame, Position(voice, now));
    Halt(voice);
    Release(at);
}

void AudioSystem::Play(AudioSource& source) {
    World& world = source.GetWorld();
    const double now = world.Time().RealTimeSinceStart();
    if (const size_t old = IndexOf(source.voice); old < voices.size()) {
        Halt(*voices[old]);
        Release(old);
    }
    source.voice = 0;
    const double length = source.clip->Length();
    double offset = std::clamp(source.startTime, 0.0, length);
    source.startTime = 0;
    if (length <= 0) return;
    if (offset >= length && source.loop) offset = 0;

    // Voices are reused, so playing a sound allocates nothing once the system
    // has seen as many at once.
    std::unique_ptr<Voice> voice;
    if (!spare.empty()) {
        voice = std::move(spare.back());
        spare.pop_back();
    } else {
        voice = std::make_unique<Voice>();
    }
    if (nextVoice == 0) {
        // After four billion sounds the ids start again; the list must stay sorted by them.
        for (auto& playing : voices) {
            if (AudioSource* owner = playing->source.Get()) owner->voice = 0;
            Halt(*playing);
        }
        while (!voices.empty()) Release(voices.size() - 1);
        nextVoice = 1;  // 0 stands for "nothing playing"
    }
    voice->id = nextVoice++;
    voice->source = &source;
    if (Output* out = Ready(); out != nullptr && out->Trace() != nullptr) {
        pathScratch.clear();
        source.Object().AppendPath(pathScratch);
        voice->sourcePath = out->Keep(pathScratch);
    }
    voice->clip = source.clip;
    voice->volume = source.volume;
    voice->pitch = source.pitch;
    voice->loop = source.loop;
    Restart(*voice, now, offset);
    Note(AudioEvent::Kind::Play, *voice, world.Time().FrameCount(), offset);
    source.voice = voice->id;
    voices.push_back(std::move(voice));
}

void AudioSystem::Stop(AudioSource& source) {
    if (const size_t at = IndexOf(source.voice); at < voices.size()) {
        const Clock& clock = source.GetWorld().Time();
        StopVoice(at, clock.FrameCount(), clock.RealTimeSinceStart());
    }
    source.voice = 0;
    source.startTime = 0;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const { return Find(source) != nullptr; }

double AudioSystem::Time(const AudioSource& source) const {
    const Voice* voice = Find(source);
    if (voice == nullptr) return source.startTime;
    return Position(*voice, source.GetWorld().Time().RealTimeSinceStart());
}

void AudioSystem::Seek(AudioSource& source, double seconds) {
    if (Voice* voice = Find(source)) Restart(*voice, source.GetWorld().Time().RealTimeSinceStart(), seconds);
}

void AudioSystem::Changed(AudioSource& source) {
    Voice* voice = Find(source);
    if (voice == nullptr) return;
    if (voice->volume != source.volume) {
        voice->volume = source.volume;
        if (Output* out = Ready()) out->VolumeChanged(*voice);
    }
    if (voice->pitch != source.pitch || voice->loop != source.loop) {
        // Both are fixed once the output started (the resampled copy, the
        // mixer's repeat count), so the sound goes on from where it is.
        const double now = source.GetWorld().Time().RealTimeSinceStart();
        const double position = Position(*voice, now);
        voice->pitch = source.pitch;
        voice->loop = source.loop;
        Restart(*voice, now, position);
    }
}

void AudioSystem::Sweep(World& world) {
    for (size_t i = 0; i < voices.size();) {
        AudioSource* source = voices[i]->source.Get();
        if (source == nullptr || !source->IsActiveAndEnabled()) {
            StopVoice(i, world.Time().FrameCount(), world.Time().RealTimeSinceStart());
        } else {
            ++i;
        }
    }
}

void AudioSystem::PollInput(World& world) {
    // The device opens once the first frame is out, beside the frames that
    // follow: a driver that fails slowly (ALSA without a sound card) holds up nothing.
    if (++framesSeen == 2) StartOpening();
    // Take the device as soon as it is open, so its warning comes when it happens.
    Ready();
    Sweep(world);
    const double now = world.Time().RealTimeSinceStart();
    StartWaiting(now);
    for (size_t i = 0; i < voices.size();) {
        Voice& voice = *voices[i];
        const double length = voice.clip->Length();
        const double reached = voice.segmentOffset + (now - voice.segmentStart) * voice.pitch;
        if (reached >= length && !voice.outputLoops) {
            if (voice.loop) {
                // A loop that began mid-clip goes on from the top, as if it had
                // wrapped exactly at the end.
                Restart(voice, now, 0);
                voice.segmentStart = now - std::fmod(reached - length, length) / voice.pitch;
            } else {
                if (AudioSource* source = voice.source.Get()) {
                    source->voice = 0;
                    source->startTime = 0;
                }
                Halt(voice);
                Release(i);
                continue;
            }
        }
        ++i;
    }
}

void AudioSystem::BeforeDestroys(World& world) { Sweep(world); }

}  // namespace engine
