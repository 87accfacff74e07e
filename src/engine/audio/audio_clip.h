// Sounds and the cache that shares them. Every clip plays as 16-bit stereo PCM
// at CLIP_RATE, whatever its file held, so a playing sound can point straight
// into the samples (a play position is an offset, not a copy) and a pitch is
// one resampled copy, made once per pitch and kept with the clip.
//
// Loading and decoding are apart. Loading reads the file and its headers and
// fixes the clip's length; that is all a clip needs for timing, so a world
// that never hears its sounds (headless, silent) never decodes them. The
// samples are decoded when first asked for (the audio system asks at a clip's
// first play on a device that plays), or on a worker thread
// (DecodeInBackground), and always come out exactly Frames() long. A file in
// clip format is decoded straight into its samples, made once at their final
// size, so a decode needs no more memory than the clip keeps.
//
// Formats: WAV (through SDL) and Ogg Vorbis (through libvorbisfile) load and
// decode everywhere, with no audio device. MP3, FLAC, Opus and the other
// formats of SDL_mixer decode whole at load, and only while the mixer is open
// (the SDL backend of AudioSystem, which falls back to SDL's silent "dummy"
// device on machines without sound); the headless backend reports them as
// undecodable. The format is told by the file's contents, not its name.
//
// A sound file is read only as a local regular file of at most
// MAX_SOUND_FILE_BYTES: never an address ("file://", "http://"), a folder, a
// FIFO or a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

/// Interleaved left/right samples.
using PcmSamples = std::vector<int16_t>;

class AudioClip {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 4.0f;

    /// Decodes a file's bytes into exactly `frames` frames of clip format; false with `error` saying why not.
    /// Runs on any thread: it logs nothing.
    using Decoder = std::function<bool(PcmSamples& out, std::string& error)>;

    /// A decoded clip; `samples` must hold whole stereo frames.
    AudioClip(std::string name, PcmSamples samples);
    /// A clip of `frames` frames whose samples `decode` makes when first
    /// needed; `vorbisFile`, when given, is the whole Ogg Vorbis file, for
    /// an output that would rather stream it than have it decoded.
    AudioClip(std::string name, size_t frames, Decoder decode,
              std::shared_ptr<const std::vector<uint8_t>> vorbisFile = nullptr);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The asset path ("sounds/shot.ogg") or the file path it was loaded from.
    const std::string& Name() const { return name; }
    /// Known from loading, decoded or not.
    size_t Frames() const { return frames; }
    /// Seconds at pitch 1.
    double Length() const { return static_cast<double>(Frames()) / RATE; }
    /// The Ogg Vorbis file it was loaded from, kept whole for streaming; nullptr for other formats.
    const std::shared_ptr<const std::vector<uint8_t>>& StreamableFile() const { return vorbisFile; }

    /// Whether the samples are there, so Samples() returns at once. Also true
    /// when a background decode has just finished (its result is taken now).
    bool IsDecoded() const;
    /// Starts decoding on a worker thread; nothing when decoded or under way.
    void DecodeInBackground() const;
    /// Whether a worker is decoding it and IsDecoded() has not taken the result yet.
    bool DecodingInBackground() const { return decoding.valid(); }
    /// The samples, decoded now (or waited for) the first time. A file that
    /// turns out broken past its headers gives silence of the same length,
    /// and one error line naming the clip.
    const std::shared_ptr<const PcmSamples>& Samples() const;

    /// The clip at `pitch` (clamped), Length() / pitch long; made once per pitch (to 1/1000), kept with the clip.
    std::shared_ptr<const PcmSamples> AtPitch(float pitch) const;

    static float ClampPitch(float pitch);

private:
    struct Decoded {
        PcmSamples samples;
        std::string error;  // empty when it decoded
    };
    static Decoded Run(const Decoder& decode, size_t frames);
    void Keep(Decoded decoded) const;

    std::string name;
    size_t frames;
    std::shared_ptr<const std::vector<uint8_t>> vorbisFile;
    // The clip is used from the main thread only; a worker sees nothing of it
    // but a copy of the decoder and hands its result back through `decoding`.
    mutable Decoder decode;  // emptied once decoded
    mutable std::future<Decoded> decoding;
    mutable std::shared_ptr<const PcmSamples> base;  // nullptr until decoded
    mutable std::map<int, std::shared_ptr<const PcmSamples>> pitched;
};

/// Shares each loaded file among its users. Main thread only.
class AudioClipCache {
public:
    /// Called before loading a file that only the mixer decodes, to open it if it can be.
    void SetMixerOpener(std::function<void()> open) { openMixer = std::move(open); }

    /// A file below the asset folders; nullptr, after an error line naming the file, when missing or undecodable.
    std::shared_ptr<AudioClip> LoadAsset(const World& world, const std::string& relativePath);
    /// A local file of the device (a sound the player picked). Failures as
    /// LoadAsset; a failed path is tried again at the next call.
    std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    /// Drops the clips no one but the cache holds; returns how many went.
    size_t ReleaseUnused();
    size_t Size() const { return clips.size(); }

private:
    std::shared_ptr<AudioClip> Load(const std::string& fullPath, const std::string& name);
    std::map<std::string, std::shared_ptr<AudioClip>> clips;  // by full path
    std::function<void()> openMixer;
};

/// The largest sound file that is read, in bytes.
constexpr size_t MAX_SOUND_FILE_BYTES = size_t{32} << 20;

/// Reads the whole of a local regular file into `bytes`; false with `error`
/// saying why not (an address, missing, a folder, not a regular file, too large, empty).
bool ReadLocalSoundFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

/// Loads a file as a clip (see above for which formats wait to decode), or
/// returns nullptr and sets `error`. `openMixer`, when given, is called before
/// a format only the mixer decodes.
std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string& error,
                                           const std::function<void()>& openMixer = {});

}  // namespace engine
