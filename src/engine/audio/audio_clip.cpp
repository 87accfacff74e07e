/*
 * Turns sound files into clips of interleaved 16-bit samples at one fixed rate and channel count.
 * WAV and Ogg Vorbis files are kept in memory as they are: a probe fixes the clip's length at load
 * time, and the samples are decoded later, on a worker thread or at first use. Other sounds go
 * through SDL_mixer at once, which needs an open audio device. The decoded samples in turn feed
 * resampled copies, one per pitch. A clip's const methods fill its members in without taking a
 * lock, so calls on one clip must not overlap between threads.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

/// The frames at clip rate that `inFrames` frames at `rate` become.
size_t ClipFrames(size_t inFrames, int rate) {
    // Rounds to the nearest frame: 1000 frames at half of RATE become 2000. Probing and conversion
    // share this formula, so the length announced at load agrees with the length the converted
    // samples are cut to. The rate must not be zero.
    return static_cast<size_t>(
        std::llround(static_cast<double>(inFrames) * AudioClip::RATE / static_cast<double>(rate)));
}

/// Converts raw samples of any SDL format into clip format.
bool ToClipFormat(SDL_AudioFormat format, int channels, int rate, const Uint8* data, size_t bytes, PcmSamples& out,
                  std::string& error) {
    if (format == AUDIO_S16SYS && rate == AudioClip::RATE && (channels == 1 || channels == 2)) {
        // The common case, and the game's own files: a copy, mono to both sides.
        const size_t frames = bytes / (sizeof(int16_t) * static_cast<size_t>(channels));
        // Counts whole frames only: 10 bytes of stereo make 2 frames, and the last 2 bytes are
        // dropped.
        out.resize(frames * AudioClip::CHANNELS);
        if (channels == 2) {
            std::memcpy(out.data(), data, frames * AudioClip::CHANNELS * sizeof(int16_t));
        } else {
            for (size_t i = 0; i < frames; ++i) {
                int16_t v = 0;
                // Copied bytewise, because the raw data need not be aligned for 16-bit reads.
                std::memcpy(&v, data + i * sizeof(int16_t), sizeof v);
                out[i * 2] = v;
                out[i * 2 + 1] = v;
            }
        }
        return true;
    }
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
    const size_t wantFrames = ClipFrames(inFrames, rate);
    const bool unsignedBytes = SDL_AUDIO_BITSIZE(format) == 8 && !SDL_AUDIO_ISSIGNED(format);
    // Silence in unsigned 8-bit audio is the middle value 0x80; zeros there would be a full swing
    // to one side and sound as a click.
    std::vector<Uint8> padding(frameBytes * 4096, unsignedBytes ? 0x80 : 0);
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
              SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    size_t bytesOut = 0;
    while (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0) break;
        // The extra sample rounds an odd byte count up: with 5 bytes available at the start, 5 / 2
        // + 1 = 3 samples give room for 6 bytes. The surplus is cut off after the loop.
        out.resize((bytesOut + static_cast<size_t>(available)) / sizeof(int16_t) + 1);
        int got = SDL_AudioStreamGet(stream, reinterpret_cast<Uint8*>(out.data()) + bytesOut, available);
        ok = got >= 0;
        if (got <= 0) break;
        bytesOut += static_cast<size_t>(got);
    }
    // Cuts off what the padding became. 1000 frames at half of RATE want 2000 frames, while the
    // stream also gives out up to 8192 frames of converted silence. If less came out than wanted,
    // the shorter length stays, and the next line removes a half-filled frame.
    out.resize(std::min(bytesOut / sizeof(int16_t), wantFrames * AudioClip::CHANNELS));
    out.resize(out.size() - out.size() % AudioClip::CHANNELS);
    if (!ok) error = std::string("cannot convert the samples: ") + SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

/// Reads a WAV file with SDL; `use` gets its format and samples.
template <class Use>
bool ReadWav(const std::vector<Uint8>& bytes, std::string& error, Use use) {
    // SDL reads straight from the vector without copying it, so `bytes` must stay unchanged until
    // the load is done.
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (file == nullptr) {
        error = std::string("cannot read: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands `file` over to SDL, which closes it on failure too, so the error path has
    // nothing to free.
    if (SDL_LoadWAV_RW(file, 1, &wav, &buffer, &length) == nullptr) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return false;
    }
    // The buffer is freed right after this call, so `use` has to copy whatever it wants to keep.
    bool ok = use(wav, buffer, length);
    SDL_FreeWAV(buffer);
    return ok;
}

// Loads the whole file only to count its frames, then lets the samples go. One second of 16-bit
// mono at 22050 Hz has 44100 bytes, so 44100 / 2 = 22050 frames, which ClipFrames turns into RATE
// frames.
bool ProbeWav(const std::vector<Uint8>& bytes, size_t& frames, std::string& error) {
    return ReadWav(bytes, error, [&](const SDL_AudioSpec& wav, const Uint8*, Uint32 length) {
        const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels);
        // Both values are used as divisors below.
        if (frameBytes == 0 || wav.freq <= 0) {
            error = "not a readable WAV file: no samples";
            return false;
        }
        frames = ClipFrames(length / frameBytes, wav.freq);
        return true;
    });
}

bool DecodeWav(const std::vector<Uint8>& bytes, PcmSamples& out, std::string& error) {
    return ReadWav(bytes, error, [&](const SDL_AudioSpec& wav, const Uint8* buffer, Uint32 length) {
        return ToClipFormat(wav.format, wav.channels, wav.freq, buffer, length, out, error);
    });
}

// --- Ogg Vorbis, read from memory through libvorbisfile ------------------------

struct MemoryStream {
    // Not owned; the vector has to outlive the stream.
    const std::vector<Uint8>* bytes;
    size_t at = 0;
};

// Follows fread: it returns whole items, and 0 at the end. Asked for 10 items of 4 bytes with 12
// bytes left, it copies 12 and returns 3. The subtraction cannot wrap, because SeekStream never
// lets `at` pass the size.
size_t ReadStream(void* into, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    const size_t want = size * count;
    const size_t n = std::min(want, s.bytes->size() - s.at);
    if (n > 0) std::memcpy(into, s.bytes->data() + s.at, n);
    s.at += n;
    return size > 0 ? n / size : 0;
}

// Follows fseek, with SEEK_SET as the case where the base stays 0. In a stream of 100 bytes,
// SEEK_END with offset -10 leads to 90. The position just past the last byte is allowed, since
// libvorbisfile seeks there to find the length; a refused seek leaves the position alone.
int SeekStream(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s.at);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s.bytes->size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s.bytes->size())) return -1;
    s.at = static_cast<size_t>(to);
    return 0;
}

long TellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

const char* VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "cannot read the stream";
        case OV_ENOTVORBIS: return "no Vorbis audio in it";
        case OV_EVERSION: return "a Vorbis version this build cannot read";
        case OV_EBADHEADER: return "broken Vorbis headers";
        case OV_EBADLINK: return "a broken link in the stream";
        case OV_EINVAL: return "cannot tell the stream's length";
        default: return "broken Vorbis data";
    }
}

/// One open Vorbis stream over bytes that outlive it.
class VorbisFile {
public:
    explicit VorbisFile(const std::vector<Uint8>& bytes) : stream{&bytes} {
        // There is no close callback, because the bytes belong to the caller. With seek and tell
        // present, libvorbisfile treats the stream as seekable and can give its total length.
        const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
        status = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
    }
    ~VorbisFile() {
        // A failed open has already released its own state, so only an opened file is cleared.
        if (status == 0) ov_clear(&file);
    }
    // The open file holds the address of `stream` and owns decoder memory, so a copy would point
    // into the old object and free that memory twice.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    /// False with `error` set when the stream did not open or its links differ in rate or channels.
    bool Format(int& rate, int& channels, ogg_int64_t& fileFrames, std::string& error) {
        if (status != 0) {
            error = std::string("not a readable Ogg Vorbis file: ") + VorbisError(status);
            return false;
        }
        const vorbis_info* first = ov_info(&file, 0);
        // An Ogg file may chain several streams, each with its own format. The decoders apply a
        // single rate and channel count to the whole file, so every further link must match the
        // first.
        for (long link = 1; link < ov_streams(&file); ++link) {
            const vorbis_info* info = ov_info(&file, static_cast<int>(link));
            if (info == nullptr || first == nullptr || info->rate != first->rate || info->channels != first->channels) {
                error = "an Ogg Vorbis file whose parts differ in sample rate or channels";
                return false;
            }
        }
        // The sum over all links. When negative it is an error code of libvorbisfile, which is why
        // it goes to VorbisError below.
        fileFrames = ov_pcm_total(&file, -1);
        if (first == nullptr || first->rate <= 0 || first->channels <= 0 || fileFrames < 0) {
            error = std::string("not a readable Ogg Vorbis file: ") +
                    VorbisError(fileFrames < 0 ? static_cast<int>(fileFrames) : OV_EBADHEADER);
            return false;
        }
        rate = static_cast<int>(first->rate);
        channels = first->channels;
        return true;
    }

    OggVorbis_File* File() { return &file; }

private:
    MemoryStream stream;
    OggVorbis_File file{};
    int status = -1;
};

/// Whether an Ogg file's first packet is a Vorbis header (not Opus, FLAC, ...).
bool LooksLikeVorbis(const std::vector<Uint8>& bytes) {
    // A packet type byte followed by the codec name, 7 bytes without the closing null. It normally
    // starts at byte 28, after a 27-byte page header and a segment table of one entry, so a search
    // near the start is enough.
    static constexpr char ID[] = "\x01vorbis";
    const size_t searched = std::min(bytes.size(), size_t{96});
    return std::search(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(searched), ID, ID + 7) !=
           bytes.begin() + static_cast<std::ptrdiff_t>(searched);
}

bool ProbeVorbis(const std::vector<Uint8>& bytes, size_t& frames, std::string& error) {
    VorbisFile vorbis(bytes);
    int rate = 0, channels = 0;
    ogg_int64_t fileFrames = 0;
    if (!vorbis.Format(rate, channels, fileFrames, error)) return false;
    frames = ClipFrames(static_cast<size_t>(fileFrames), rate);
    return true;
}

/// Reads up to `bytes` bytes of 16-bit samples in the file's own channels into
/// `into`; the count read, or -1 with `error` set.
long ReadVorbis(VorbisFile& vorbis, char* into, size_t bytes, std::string& error) {
    // Samples are asked for in the machine's own byte order, because callers use the bytes
    // directly as int16_t.
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (;;) {
        int link = 0;
        // One call gives only part of what was asked for, often a single packet, so callers loop
        // until their buffer is full or 0 marks the end. The cap of 65536 bytes also keeps the
        // cast to int in range.
        const long n =
            ov_read(vorbis.File(), into, static_cast<int>(std::min(bytes, size_t{1} << 16)), bigEndian, 2, 1, &link);
        if (n == OV_HOLE) continue;  // a gap in the data: what follows still decodes
        if (n < 0) error = std::string("broken Ogg Vorbis audio: ") + VorbisError(static_cast<int>(n));
        return n;
    }
}

bool DecodeVorbis(const std::vector<Uint8>& bytes, PcmSamples& out, std::string& error) {
    VorbisFile vorbis(bytes);
    int rate = 0, channels = 0;
    ogg_int64_t fileFrames = 0;
    if (!vorbis.Format(rate, channels, fileFrames, error)) return false;
    if (rate == AudioClip::RATE && (channels == 1 || channels == 2)) {
        // The game's own files: decoded straight into the clip's samples, which
        // are made once at their final size. Mono goes through a small block
        // and out to both sides.
        out.assign(static_cast<size_t>(fileFrames) * AudioClip::CHANNELS, 0);
        const size_t capacity = out.size() * sizeof(int16_t);
        size_t got = 0;
        std::array<int16_t, 4096> block{};
        // `got` counts bytes of finished stereo output, for mono files too. If the stream ends
        // early, the zeros from the assignment above remain as silence.
        while (got < capacity) {
            char* into =
                channels == 2 ? reinterpret_cast<char*>(out.data()) + got : reinterpret_cast<char*>(block.data());
            // Mono doubles on its way out, so only half of the remaining room may be read. With
            // 8000 bytes left, 4000 are read, which are 2000 frames; written to both sides they
            // fill exactly 8000 bytes.
            const size_t room = channels == 2 ? capacity - got : std::min(sizeof block, (capacity - got) / 2);
            const long n = ReadVorbis(vorbis, into, room, error);
            if (n < 0) return false;
            if (n == 0) break;
            if (channels == 1) {
                const size_t frames = static_cast<size_t>(n) / sizeof(int16_t);
                int16_t* to = out.data() + got / sizeof(int16_t);
                for (size_t i = 0; i < frames; ++i) {
                    to[i * 2] = block[i];
                    to[i * 2 + 1] = block[i];
                }
                got += frames * AudioClip::CHANNELS * sizeof(int16_t);
            } else {
                got += static_cast<size_t>(n);
            }
        }
        return true;
    }
    // Another rate or more channels: decoded whole, then converted by SDL.
    std::vector<int16_t> pcm(static_cast<size_t>(fileFrames) * static_cast<size_t>(channels));
    const size_t capacity = pcm.size() * sizeof(int16_t);
    size_t got = 0;
    while (got < capacity) {
        const long n = ReadVorbis(vorbis, reinterpret_cast<char*>(pcm.data()) + got, capacity - got, error);
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // Passes the bytes really decoded, not the capacity, so an early end does not send the unused
    // rest of the buffer through the converter.
    return ToClipFormat(AUDIO_S16SYS, channels, rate, reinterpret_cast<const Uint8*>(pcm.data()), got, out, error);
}

bool DecodeWithMixer(const std::vector<Uint8>& bytes, PcmSamples& out, std::string& error) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_LoadWAV_RW converts to the format of the open device, so that format is needed to read
    // the chunk. Without a device the query returns 0 and nothing can be decoded here.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = "not a WAV or Ogg Vorbis file, and other formats decode only while an audio device is open";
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

// RIFF is a container for other content as well, so the form type at byte 8, after the 4-byte
// size, is checked too. The length test comes first to keep both comparisons inside the vector.
bool LooksLikeWav(const std::vector<Uint8>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

bool LooksLikeOgg(const std::vector<Uint8>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

/// A clip that decodes `bytes` with `decode` when first needed; with
/// `streamable` it also hands them out to be streamed (Ogg Vorbis).
std::shared_ptr<AudioClip> LazyClip(const std::string& name, size_t frames, std::vector<Uint8> bytes,
                                    bool (*decode)(const std::vector<Uint8>&, PcmSamples&, std::string&),
                                    bool streamable) {
    // One copy of the file's bytes is shared by the decoder and, for a streamable clip, by the
    // clip itself. Once Keep drops the decoder, the bytes of a WAV file can be freed, while those
    // of an Ogg file stay for streaming.
    auto kept = std::make_shared<const std::vector<Uint8>>(std::move(bytes));
    return std::make_shared<AudioClip>(
        name, frames, [kept, decode](PcmSamples& out, std::string& error) { return decode(*kept, out, error); },
        streamable ? kept : nullptr);
}

}  // namespace

AudioClip::AudioClip(std::string name, PcmSamples samples)
    : name(std::move(name)), frames(samples.size() / CHANNELS),
      base(std::make_shared<const PcmSamples>(std::move(samples))) {
    assert(base->size() % CHANNELS == 0);
}

AudioClip::AudioClip(std::string name, size_t frames, Decoder decode,
                     std::shared_ptr<const std::vector<uint8_t>> vorbisFile)
    : name(std::move(name)), frames(frames), vorbisFile(std::move(vorbisFile)), decode(std::move(decode)) {}

// A decode still running on a worker is waited for by the future's own destructor.
AudioClip::~AudioClip() = default;

// Works on its arguments alone, so it can run on a worker without touching the clip. A failure
// always carries an error text, since Keep tells failure by that text. If the headers promised
// 1000 frames and 990 were decoded, 10 frames of silence are added; after a failure all 1000 are
// silent.
AudioClip::Decoded AudioClip::Run(const Decoder& decode, size_t frames) {
    Decoded decoded;
    if (!decode(decoded.samples, decoded.error)) {
        decoded.samples.clear();
        if (decoded.error.empty()) decoded.error = "cannot decode it";
    }
    // Always the length the file's headers gave, which the timing already uses.
    decoded.samples.resize(frames * CHANNELS, 0);
    return decoded;
}

// Every lazy decode ends here, on the thread that asked for the result, so the worker neither logs
// nor writes members. Afterwards `base` is set for good and the decoder is empty, so callers must
// check `base` before they run it.
void AudioClip::Keep(Decoded decoded) const {
    if (!decoded.error.empty()) Log::Error("audio clip \"" + name + "\": " + decoded.error + "; it plays as silence");
    base = std::make_shared<const PcmSamples>(std::move(decoded.samples));
    decode = nullptr;  // lets the file's bytes go
}

bool AudioClip::IsDecoded() const {
    if (base != nullptr) return true;
    // A wait of zero seconds only polls, so this can be asked every frame. Taking the result makes
    // the future invalid, which is why it goes straight into Keep.
    if (decoding.valid() && decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Keep(decoding.get());
        return true;
    }
    return false;
}

void AudioClip::DecodeInBackground() const {
    // Does nothing when the samples exist or a worker is already on them, so repeated calls start
    // one decode.
    if (base != nullptr || decoding.valid()) return;
    try {
        // The worker gets its own copies of the decoder and the frame count, and the decoder's
        // copy keeps the file's bytes alive. The async policy matters: a deferred task would never
        // report ready to IsDecoded.
        decoding = std::async(std::launch::async, [work = decode, count = frames] {
            Decoded decoded = Run(work, count);
            SDL_TLSCleanup();  // SDL's per-thread data (its error text) goes with the thread
            return decoded;
        });
    } catch (const std::system_error&) {
        // No thread to be had: Samples() decodes on the spot instead.
    }
}

const std::shared_ptr<const PcmSamples>& AudioClip::Samples() const {
    // Waits for a running worker, or else decodes on the calling thread, which may hold up a frame
    // for a long sound. A failed decode gives silence, so the result is never null.
    if (base == nullptr) Keep(decoding.valid() ? decoding.get() : Run(decode, frames));
    return base;
}

float AudioClip::ClampPitch(float pitch) {
    if (!(pitch >= MIN_PITCH)) return MIN_PITCH;  // also NaN
    return std::min(pitch, MAX_PITCH);
}

std::shared_ptr<const PcmSamples> AudioClip::AtPitch(float pitch) const {
    pitch = ClampPitch(pitch);
    // Pitches are kept in thousandths, so nearly equal ones share a copy: 1.2501 and 1.25 both
    // give 1250, and 1.0004 gives 1000, which is the clip's own samples.
    int key = static_cast<int>(std::lround(pitch * 1000.0f));
    if (key == 1000) return Samples();
    if (auto found = pitched.find(key); found != pitched.end()) return found->second;

    // Linear interpolation: enough for the small pitch changes of effects, and
    // far cheaper than a windowed-sinc resampler.
    const double step = key / 1000.0;
    const PcmSamples& in = *Samples();
    const size_t inFrames = Frames();
    // A higher pitch reads faster and so ends sooner: at step 1.25, 1000 frames become 800. Output
    // frame 3 then reads position 3.75, three quarters of the way from input frame 3 to frame 4.
    const size_t outFrames =
        inFrames == 0 ? 0 : static_cast<size_t>(std::llround(static_cast<double>(inFrames) / step));
    auto out = std::make_shared<PcmSamples>(outFrames * CHANNELS);
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * step;
        // Near the end both indices stop at the last frame, which then blends with itself. An
        // empty clip never gets here, so `inFrames - 1` cannot wrap.
        size_t at = std::min(static_cast<size_t>(position), inFrames - 1);
        size_t next = std::min(at + 1, inFrames - 1);
        double t = std::clamp(position - static_cast<double>(at), 0.0, 1.0);
        // The weight lies between 0 and 1, so the blend stays between two 16-bit values and fits
        // the cast.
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
        // A read may return less than asked or be interrupted by a signal, hence the loop. The
        // size was taken once from the open file: bytes appended later are not read.
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // If the file shrank after its size was taken, the vector is cut to what really arrived.
        bytes.resize(got);
        if (got == 0) {
            error = "an empty file, no WAV or other sound";
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string& error,
                                           const std::function<void()>& openMixer) {
    std::vector<uint8_t> bytes;
    if (!ReadLocalSoundFile(path, bytes, error)) return nullptr;
    size_t frames = 0;
    // The kind of file is told from its content, not its name. An Ogg file without a Vorbis
    // header, such as Opus, falls through to the mixer at the end.
    if (LooksLikeWav(bytes)) {
        if (ProbeWav(bytes, frames, error)) return LazyClip(name, frames, std::move(bytes), DecodeWav, false);
        // WAV encodings SDL does not know may still be known to a mixer already open.
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) return nullptr;
        PcmSamples samples;
        // Kept apart, so that if the mixer fails too, the caller still gets the message of the WAV
        // probe.
        std::string mixerError;
        if (!DecodeWithMixer(bytes, samples, mixerError)) return nullptr;
        return std::make_shared<AudioClip>(name, std::move(samples));
    }
    if (LooksLikeOgg(bytes) && LooksLikeVorbis(bytes)) {
        if (!ProbeVorbis(bytes, frames, error)) return nullptr;
        return LazyClip(name, frames, std::move(bytes), DecodeVorbis, true);
    }
    // Only sounds that need the mixer run this callback. They are decoded at once, not lazily,
    // because decoding depends on the device being open at that moment.
    if (openMixer) openMixer();
    PcmSamples samples;
    if (!DecodeWithMixer(bytes, samples, error)) return nullptr;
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
    // The key is the full path, so an asset and a plain file at the same path share one clip,
    // which keeps the name it was first loaded under.
    if (auto found = clips.find(fullPath); found != clips.end()) return found->second;
    std::string error;
    std::shared_ptr<AudioClip> clip = DecodeAudioFile(fullPath, name, error, openMixer);
    // A failure is not remembered: the next call reads the file again and logs again if it still
    // fails.
    if (clip == nullptr) {
        Log::Error("audio clip \"" + name + "\"" + (name == fullPath ? "" : " (" + fullPath + ")") + ": " + error);
        return nullptr;
    }
    clips.emplace(fullPath, clip);
    return clip;
}

// A use count of 1 means that only the cache still holds the clip. Erasing one whose background
// decode is running waits for that worker to finish. Returns how many clips were dropped.
size_t AudioClipCache::ReleaseUnused() {
    return std::erase_if(clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
