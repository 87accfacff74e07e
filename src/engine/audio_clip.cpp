/*
 * Turns sound files into interleaved 16-bit samples at AudioClip's fixed rate and channel count,
 * and makes resampled copies for other pitches. LoadAsset and LoadFile both go through Load, which
 * looks in the cache first and otherwise calls DecodeAudioFile. That picks SDL's WAV reader or
 * SDL_mixer, and both paths finish in ToClipFormat. Decoding reports failure through a false or
 * null result plus an error text, which the cache logs.
 */
#include "engine/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string Lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// Converts raw samples of any SDL format into clip format.
bool ToClipFormat(SDL_AudioFormat format, int channels, int rate, const Uint8* data, size_t bytes, PcmSamples& out,
                  std::string& error) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, AudioClip::CHANNELS, AudioClip::RATE);
    if (stream == nullptr) {
        error = std::string("unsupported sample format: ") + SDL_GetError();
        return false;
    }
    // SDL 2's stream keeps back the resampler's last input frames even when
    // flushed, so silence goes in after the sound and the output is cut to length.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // Counts whole frames only, so a partial frame at the end adds nothing to the wanted length. A
    // file at half of RATE with 1000 frames should yield 2000.
    const size_t inFrames = frameBytes > 0 ? bytes / frameBytes : 0;
    const size_t wantFrames = static_cast<size_t>(
        std::llround(static_cast<double>(inFrames) * AudioClip::RATE / static_cast<double>(rate)));
    // Unsigned 8-bit samples rest at 0x80. Zero is their lowest level, and the resampler would
    // blend it into the end of the sound.
    const bool unsignedBytes = SDL_AUDIO_BITSIZE(format) == 8 && !SDL_AUDIO_ISSIGNED(format);
    std::vector<Uint8> padding(frameBytes * 4096, unsignedBytes ? 0x80 : 0);
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
              SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    size_t bytesOut = 0;
    while (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0) break;
        // The extra sample rounds an odd byte count up: 7 bytes need 7 / 2 + 1 = 4 samples.
        // Growing keeps what earlier rounds wrote.
        out.resize((bytesOut + static_cast<size_t>(available)) / sizeof(int16_t) + 1);
        int got = SDL_AudioStreamGet(stream, reinterpret_cast<Uint8*>(out.data()) + bytesOut, available);
        ok = got >= 0;
        if (got <= 0) break;
        bytesOut += static_cast<size_t>(got);
    }
    // Cuts off the converted padding, or keeps what arrived if the stream gave less than wanted.
    out.resize(std::min(bytesOut / sizeof(int16_t), wantFrames * AudioClip::CHANNELS));
    // Drops an incomplete last frame, since the AudioClip constructor asserts whole frames.
    out.resize(out.size() - out.size() % AudioClip::CHANNELS);
    if (!ok) error = std::string("cannot convert the samples: ") + SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

bool DecodeWav(const std::string& path, PcmSamples& out, std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::string("cannot open: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the file, on failure too, so it must not be closed again here.
    if (SDL_LoadWAV_RW(file, 1, &wav, &buffer, &length) == nullptr) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return false;
    }
    bool ok = ToClipFormat(wav.format, wav.channels, wav.freq, buffer, length, out, error);
    SDL_FreeWAV(buffer);
    return ok;
}

bool DecodeWithMixer(const std::string& path, PcmSamples& out, std::string& error) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns 0 while no device is open. Otherwise it gives the device's format,
    // which is also the format the mixer converts loaded chunks to, so ToClipFormat below needs
    // these values rather than the file's own.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = "this format decodes only while an audio device is open (WAV always decodes)";
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::string("cannot open: ") + SDL_GetError();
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

}  // namespace

AudioClip::AudioClip(std::string name, PcmSamples samples)
    : name(std::move(name)), base(std::make_shared<const PcmSamples>(std::move(samples))) {
    assert(base->size() % CHANNELS == 0);
}

float AudioClip::ClampPitch(float pitch) {
    if (!(pitch >= MIN_PITCH)) return MIN_PITCH;  // also NaN
    return std::min(pitch, MAX_PITCH);
}

// Pitches are rounded to thousandths, and each rounded pitch is resampled once and then reused.
// 1.0004 becomes key 1000 and returns the base samples without a copy.
std::shared_ptr<const PcmSamples> AudioClip::AtPitch(float pitch) const {
    pitch = ClampPitch(pitch);
    int key = static_cast<int>(std::lround(pitch * 1000.0f));
    if (key == 1000) return base;
    if (auto found = pitched.find(key); found != pitched.end()) return found->second;

    // Linear interpolation: enough for the small pitch changes of effects, and
    // far cheaper than a windowed-sinc resampler.
    const double step = key / 1000.0;
    // The step comes from the rounded key, not the exact pitch, so a cached copy doesn't depend on
    // which pitch asked first.
    const PcmSamples& in = *base;
    const size_t inFrames = Frames();
    // 1000 frames become 500 at pitch 2 and 2000 at pitch 0.5. An empty clip gives zero frames, so
    // the loop never reaches inFrames - 1, which would wrap around.
    const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(std::llround(static_cast<double>(inFrames) / step));
    auto out = std::make_shared<PcmSamples>(outFrames * CHANNELS);
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * step;
        size_t at = std::min(static_cast<size_t>(position), inFrames - 1);
        // Past the last frame there is nothing to blend with, so it is held. With 3 input frames
        // at pitch 0.5, output frame 5 sits at 2.5 and both indices are 2.
        size_t next = std::min(at + 1, inFrames - 1);
        double t = std::clamp(position - static_cast<double>(at), 0.0, 1.0);
        for (int c = 0; c < CHANNELS; ++c) {
            // The result lies between two 16-bit samples, so the narrowing below cannot overflow.
            double a = in[at * CHANNELS + c];
            double b = in[next * CHANNELS + c];
            (*out)[i * CHANNELS + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    pitched.emplace(key, out);
    return out;
}

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string& error) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return nullptr;
    }
    PcmSamples samples;
    bool isWav = Lowercase(std::filesystem::path(path).extension().string()) == ".wav";
    bool ok = isWav ? DecodeWav(path, samples, error) : DecodeWithMixer(path, samples, error);
    if (!ok && isWav && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        // WAV encodings SDL does not know may still be known to the mixer.
        std::string mixerError;
        // The first error is the one reported if this fails too. Samples left over from the first
        // attempt do no harm, because ToClipFormat writes from the start and sets the final
        // length.
        ok = DecodeWithMixer(path, samples, mixerError);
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

// The key is the full path, so one file reached by two names is decoded once and keeps the name of
// its first load. Failures are not stored: each later request tries the file again and logs again.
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
    // A count of 1 means only the cache still holds the clip. Clips in use elsewhere stay, and a
    // dropped one is decoded again at its next load.
    return std::erase_if(clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
