// Decoded sounds and the cache that shares them. Every clip is held as 16-bit
// stereo PCM at CLIP_RATE, whatever its file held, so a playing sound can point
// straight into the samples (a play position is an offset, not a copy) and a
// pitch is one resampled copy, made once per pitch and kept with the clip.
//
// Decoding: WAV files decode everywhere through SDL_LoadWAV_RW, with no audio
// device. OGG, MP3 and the other formats of SDL_mixer decode only while the
// mixer is open (the SDL backend of AudioSystem, which falls back to SDL's
// silent "dummy" device on machines without sound); the headless backend
// reports them as undecodable. The format is told by the file's contents,
// not its name.
//
// A sound file is read only as a local regular file of at most
// MAX_SOUND_FILE_BYTES: never an address ("file://", "http://"), a folder, a
// FIFO or a device.
#pragma once

#include <cstddef>
#include <cstdint>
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

    /// `samples` must hold whole stereo frames.
    AudioClip(std::string name, PcmSamples samples);

    /// The asset path ("sounds/shot.wav") or the file path it was loaded from.
    const std::string& Name() const { return name; }
    size_t Frames() const { return base->size() / CHANNELS; }
    /// Seconds at pitch 1.
    double Length() const { return static_cast<double>(Frames()) / RATE; }
    const std::shared_ptr<const PcmSamples>& Samples() const { return base; }

    /// The clip at `pitch` (clamped), Length() / pitch long; made once per pitch (to 1/1000), kept with the clip.
    std::shared_ptr<const PcmSamples> AtPitch(float pitch) const;

    static float ClampPitch(float pitch);

private:
    std::string name;
    std::shared_ptr<const PcmSamples> base;
    mutable std::map<int, std::shared_ptr<const PcmSamples>> pitched;
};

/// Shares each decoded file among its users. Main thread only.
class AudioClipCache {
public:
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
};

/// The largest sound file that is read, in bytes.
constexpr size_t MAX_SOUND_FILE_BYTES = size_t{32} << 20;

/// Reads the whole of a local regular file into `bytes`; false with `error`
/// saying why not (an address, missing, a folder, not a regular file, too large, empty).
bool ReadLocalSoundFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

/// Decodes a whole file into clip format, or returns nullptr and sets `error`.
std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string& error);

}  // namespace engine
