#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

/// Converts raw samples of any SDL format into clip format.
bool ToClipFormat(SDL_AudioFormat format, int channels, int rate, const Uint8* data, size_t bytes, PcmSamples& out,
                  std::string& error) {
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                 AudioClip::CHANNELS, AudioClip::RATE);
    if (stream == nullptr) {
        error = std::string("unsupported sample format: ") + SDL_GetError();
        return false;
    }
    // SDL 2's stream keeps back the resampler's last input frames even when
    // flushed, so silence goes in after the sound and the output is cut to length.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    const size_t inFrames = frameBytes > 0 ? bytes / frameBytes : 0;
    const size_t wantFrames =
        static_cast<size_t>(std::llround(static_cast<double>(inFrames) * AudioClip::RATE / static_cast<double>(rate)));
    const bool unsignedBytes = SDL_AUDIO_BITSIZE(format) == 8 && !SDL_AUDIO_ISSIGNED(format);
    std::vector<Uint8> padding(frameBytes * 4096, unsignedBytes ? 0x80 : 0);
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
              SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    size_t bytesOut = 0;
    while (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0) break;
        out.resize((bytesOut + static_cast<size_t>(available)) / sizeof(int16_t) + 1);
        int got = SDL_AudioStreamGet(stream, reinterpret_cast<Uint8*>(out.data()) + bytesOut, available);
        ok = got >= 0;
        if (got <= 0) break;
        bytesOut += static_cast<size_t>(got);
    }
    out.resize(std::min(bytesOut / sizeof(int16_t), wantFrames * AudioClip::CHANNELS));
    out.resize(out.size() - out.size() % AudioClip::CHANNELS);
    if (!ok) error = std::string("cannot convert the samples: ") + SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

bool DecodeWav(const std::vector<Uint8>& bytes, PcmSamples& out, std::string& error) {
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (file == nullptr) {
        error = std::string("cannot read: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(file, 1, &wav, &buffer, &length) == nullptr) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return false;
    }
    bool ok = ToClipFormat(wav.format, wav.channels, wav.freq, buffer, length, out, error);
    SDL_FreeWAV(buffer);
    return ok;
}

bool DecodeWithMixer(const std::vector<Uint8>& bytes, PcmSamples& out, std::string& error) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = "not a WAV file, and other formats decode only while an audio device is open";
        return false;
    }
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (file == nullptr) {
        error = std::string("cannot read: ") + SDL_GetError();
        return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (chunk == nullptr) {
        error = std::string("not a readable sound file: ") + Mix_GetError();
        return false;
    }
    bool ok = ToClipFormat(format, channels, rate, chunk->abuf, chunk->alen, out, error);
    Mix_FreeChunk(chunk);
    return ok;
}

bool LooksLikeWav(const std::vector<Uint8>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

}  // namespace

AudioClip::AudioClip(std::string name, PcmSamples samples)
    : name(std::move(name)), base(std::make_shared<const PcmSamples>(std::move(samples))) {
    assert(base->size() % CHANNELS == 0);
}

float AudioClip::ClampPitch(float pitch) {
    if (!(pitch >= MIN_PITCH)) return MIN_PITCH;  // also NaN
    return std::min(pitch, MAX_PITCH);
}

std::shared_ptr<const PcmSamples> AudioClip::AtPitch(float pitch) const {
    pitch = ClampPitch(pitch);
    int key = static_cast<int>(std::lround(pitch * 1000.0f));
    if (key == 1000) return base;
    if (auto found = pitched.find(key); found != pitched.end()) return found->second;

    // Linear interpolation: enough for the small pitch changes of effects, and
    // far cheaper than a windowed-sinc resampler.
    const double step = key / 1000.0;
    const PcmSamples& in = *base;
    const size_t inFrames = Frames();
    const size_t outFrames =
        inFrames == 0 ? 0 : static_cast<size_t>(std::llround(static_cast<double>(inFrames) / step));
    auto out = std::make_shared<PcmSamples>(outFrames * CHANNELS);
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * step;
        size_t at = std::min(static_cast<size_t>(position), inFrames - 1);
        size_t next = std::min(at + 1, inFrames - 1);
        double t = std::clamp(position - static_cast<double>(at), 0.0, 1.0);
        for (int c = 0; c < CHANNELS; ++c) {
            double a = in[at * CHANNELS + c];
            double b = in[next * CHANNELS + c];
            (*out)[i * CHANNELS + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    pitched.emplace(key, out);
    return out;
}

bool ReadLocalSoundFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    if (path.find("://") != std::string::npos) {
        error = "an address, not a path of a local file";
        return false;
    }
    // Opened without waiting, so a FIFO cannot hold the frame up; what it is
    // is asked of the open file itself, so it cannot change after the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? "no such file" : std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = std::string("cannot read: ") + std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        error = "a folder, not a file";
        ok = false;
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ok = false;
    } else if (info.st_size > static_cast<off_t>(MAX_SOUND_FILE_BYTES)) {
        error = "larger than " + std::to_string(MAX_SOUND_FILE_BYTES >> 20) + " MiB";
        ok = false;
    }
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        if (got == 0) {
            error = "an empty file, no WAV or other sound";
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadLocalSoundFile(path, bytes, error)) return nullptr;
    PcmSamples samples;
    const bool isWav = LooksLikeWav(bytes);
    bool ok = isWav ? DecodeWav(bytes, samples, error) : DecodeWithMixer(bytes, samples, error);
    if (!ok && isWav && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        // WAV encodings SDL does not know may still be known to the mixer.
        std::string mixerError;
        ok = DecodeWithMixer(bytes, samples, mixerError);
    }
    if (!ok) return nullptr;
    return std::make_shared<AudioClip>(name, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClipCache::LoadAsset(const World& world, const std::string& relativePath) {
    std::string full = world.ResolveAsset(relativePath);
    if (full.empty()) {
        Log::Error("audio clip \"" + relativePath + "\": no such file in the asset folders");
        return nullptr;
    }
    return Load(full, relativePath);
}

std::shared_ptr<AudioClip> AudioClipCache::LoadFile(const std::string& path) { return Load(path, path); }

std::shared_ptr<AudioClip> AudioClipCache::Load(const std::string& fullPath, const std::string& name) {
    if (auto found = clips.find(fullPath); found != clips.end()) return found->second;
    std::string error;
    std::shared_ptr<AudioClip> clip = DecodeAudioFile(fullPath, name, error);
    if (clip == nullptr) {
        Log::Error("audio clip \"" + name + "\"" + (name == fullPath ? "" : " (" + fullPath + ")") + ": " + error);
        return nullptr;
    }
    clips.emplace(fullPath, clip);
    return clip;
}

size_t AudioClipCache::ReleaseUnused() {
    return std::erase_if(clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
