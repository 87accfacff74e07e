// Synthesises the game's sounds into mono Ogg Vorbis files, or WAV for review:
//
//   make_sounds [--wav] OUTPUT_DIR
//
// Everything is computed from fixed numbers and a seeded noise generator, and
// the encoder is given a fixed stream serial number, so every run writes the
// same bytes and the files need no place in the repository. The Vorbis files
// use quality 6, about 85 kbit/s for this mono music: at 5 and below the
// crunch of the wreck decodes past full scale and clips, at 6 the hottest
// decoded peak is -0.4 dBFS and every 50 ms stays within 0.3 dB of its level.
// --wav writes the synthesised 16-bit PCM itself, the reference the encoding
// is checked against.
// Levels: effects peak at -1.5 dBFS, the music at -3 dBFS; effects fade in and
// out over a few milliseconds so they start and end on silence. The music loops
// seamlessly: the notes' tails wrap around to the start and its noise is periodic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2 * PI;

using Buffer = std::vector<double>;

size_t Samples(double seconds) { return static_cast<size_t>(std::llround(seconds * RATE)); }

/// Xorshift noise: the same sequence for the same seed on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed != 0 ? seed : 1) {}
    /// Uniform in [-1, 1).
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state;
};

/// One-pole low-pass; `cutoff` may change every sample.
class LowPass {
public:
    double Step(double x, double cutoff) {
        double a = 1.0 - std::exp(-TAU * cutoff / RATE);
        y += a * (x - y);
        return y;
    }

private:
    double y = 0;
};

/// State-variable band-pass, for the swish.
class BandPass {
public:
    double Step(double x, double centre, double q) {
        double f = 2.0 * std::sin(PI * std::min(centre, RATE / 6.0) / RATE);
        low += f * band;
        double high = x - low - band / q;
        band += f * high;
        return band;
    }

private:
    double low = 0;
    double band = 0;
};

double Frequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

void Fade(Buffer& b, double inSeconds, double outSeconds) {
    size_t in = std::min(Samples(inSeconds), b.size());
    size_t out = std::min(Samples(outSeconds), b.size());
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

void Normalise(Buffer& b, double peakDb) {
    double peak = 0;
    for (double x : b) peak = std::max(peak, std::abs(x));
    if (peak <= 0) return;
    double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& x : b) x *= gain;
}

/// Gentle saturation that keeps small signals as they are.
double Saturate(double x, double drive) { return std::tanh(x * drive) / std::tanh(drive); }

struct Timbre {
    std::vector<double> harmonics;  // amplitude of harmonic 1, 2, ...
    double attack = 0.01;
    double decay = 0;  // seconds to fall by 1/e; 0: sustained
    double release = 0.06;
    double vibratoHz = 0;
    double vibratoDepth = 0;     // fraction of the frequency
    double brightnessDecay = 0;  // upper harmonics fade faster by this many seconds; 0: steady
};

/// Adds one note. Samples past the end wrap to the start when `wrap`, so a
/// looping piece has no cut tails.
void Note(Buffer& b, double start, double duration, double frequency, double amplitude, const Timbre& t,
          bool wrap = false) {
    size_t first = Samples(start);
    size_t count = Samples(duration + t.release);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double time = static_cast<double>(i) / RATE;
        double env = std::min(1.0, time / t.attack);
        if (t.decay > 0) env *= std::exp(-time / t.decay);
        if (time > duration) env *= std::max(0.0, 1.0 - (time - duration) / t.release);
        double vibrato = 1.0 + t.vibratoDepth * std::sin(TAU * t.vibratoHz * time) * std::min(1.0, time / 0.25);
        phase += TAU * frequency * vibrato / RATE;
        double v = 0;
        for (size_t h = 0; h < t.harmonics.size(); ++h) {
            double n = static_cast<double>(h + 1);
            if (frequency * n * vibrato > RATE / 2.5) break;
            double a = t.harmonics[h];
            if (t.brightnessDecay > 0 && h > 0) a *= std::exp(-time * n / t.brightnessDecay);
            v += a * std::sin(phase * n);
        }
        size_t at = first + i;
        if (at >= b.size()) {
            if (!wrap) break;
            at %= b.size();
        }
        b[at] += amplitude * env * v;
    }
}

// --- Effects ---------------------------------------------------------------

Buffer Shot() {
    Buffer b(Samples(0.55));
    Noise noise(11);
    LowPass crack, boom;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        // A fast pitch drop gives the thump its punch.
        double f = 48 + 120 * std::exp(-t / 0.035);
        phase += TAU * f / RATE;
        double body = std::sin(phase) * std::exp(-t / 0.16);
        double n = noise.Next();
        double attack = crack.Step(n, 2200) * std::exp(-t / 0.012) * 2.2;
        double rumble = boom.Step(n, 260) * std::exp(-t / 0.11) * 3.0;
        b[i] = Saturate(0.9 * body + attack + rumble, 1.6);
    }
    Fade(b, 0.002, 0.05);
    Normalise(b, -1.5);
    return b;
}

Buffer BoatFlip() {
    Buffer b(Samples(0.34));
    Noise noise(23);
    BandPass swish;
    const double length = 0.34;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double x = t / length;
        // The swish sweeps up and back down like a splash of water.
        double centre = 500 + 2200 * std::sin(PI * x);
        double shape = std::pow(std::sin(PI * x), 2);
        double water = swish.Step(noise.Next(), centre, 2.5) * shape * 0.9;
        // A rising bubble blip on top.
        double bt = t - 0.04;
        double blip = 0;
        if (bt >= 0) {
            double f = 520 * std::exp(bt * 4.5);
            phase += TAU * f / RATE;
            blip = std::sin(phase) * std::min(1.0, bt / 0.004) * std::exp(-bt / 0.06);
        }
        b[i] = water + 0.55 * blip;
    }
    Fade(b, 0.003, 0.03);
    Normalise(b, -1.5);
    return b;
}

Buffer Death() {
    Buffer b(Samples(1.3));
    Noise noise(37);
    Noise crackles(41);
    LowPass body, sub;
    double phase = 0;
    double held = 0;
    double crackle = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double cutoff = 180 + 5200 * std::exp(-t / 0.18);
        double n = noise.Next();
        // Holding every fourth sample and coarse steps give the crunch.
        if (i % 4 == 0) held = std::round(body.Step(n, cutoff) * 24) / 24;
        double burst = held * std::min(1.0, t / 0.004) * std::exp(-t / 0.32) * 2.0;
        double f = 30 + 45 * std::exp(-t / 0.12);
        phase += TAU * f / RATE;
        double boom = std::sin(phase) * std::exp(-t / 0.4) + sub.Step(n, 120) * std::exp(-t / 0.5) * 3.0;
        // Debris: short bursts of noise at seeded moments.
        if (t > 0.06 && t < 0.9 && crackles.Next() > 0.9993) crackle = 0.9;
        crackle *= 0.995;
        double debris = crackle * crackles.Next() * std::exp(-t / 0.5);
        b[i] = Saturate(burst + 0.8 * boom + debris, 2.2);
    }
    LowPass soften;  // takes the fizz off the crunch
    for (double& x : b) x = soften.Step(x, 7000);
    Fade(b, 0.002, 0.12);
    Normalise(b, -1.5);
    return b;
}

Buffer GameOver() {
    // "Wah, wah, wah, waaah": four falling notes, the last one wobbling.
    Buffer b(Samples(2.0));
    Timbre horn{{1.0, 0.45, 0.35, 0.18, 0.12, 0.06}, 0.02, 0, 0.08, 0, 0, 0};
    const int notes[] = {-2, -3, -4, -5};  // G4 F#4 F4 E4
    const double starts[] = {0.0, 0.34, 0.68, 1.02};
    for (int k = 0; k < 3; ++k) Note(b, starts[k], 0.26, Frequency(notes[k]), 0.5, horn);
    Timbre last = horn;
    last.vibratoHz = 5.5;
    last.vibratoDepth = 0.012;
    last.brightnessDecay = 2.4;
    Note(b, starts[3], 0.78, Frequency(notes[3]), 0.55, last);
    // A soft "wah" mute: the tone darkens during each note.
    LowPass mute;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double inNote = std::fmod(std::min(t, 1.02), 0.34) / 0.34;
        double cutoff = t < 1.02 ? 3200 - 2200 * inNote : 1000 + 1400 * (0.5 + 0.5 * std::cos(TAU * 1.5 * (t - 1.02)));
        b[i] = mute.Step(b[i], cutoff);
    }
    Fade(b, 0.003, 0.1);
    Normalise(b, -1.5);
    return b;
}

Buffer Win() {
    // A rising arpeggio to a held top note over the major chord, with a sparkle.
    Buffer b(Samples(1.7));
    Timbre brass{{1.0, 0.6, 0.45, 0.3, 0.2, 0.12, 0.08, 0.05}, 0.012, 0, 0.12, 0, 0, 0.9};
    const int arpeggio[] = {3, 7, 10};  // C5 E5 G5
    for (int k = 0; k < 3; ++k) Note(b, 0.11 * k, 0.1, Frequency(arpeggio[k]), 0.4, brass);
    Timbre held = brass;
    held.vibratoHz = 5.0;
    held.vibratoDepth = 0.006;
    held.brightnessDecay = 1.6;
    Note(b, 0.33, 1.1, Frequency(15), 0.45, held);  // C6
    for (int semitone : {3, 7, 10}) Note(b, 0.33, 1.1, Frequency(semitone), 0.16, held);
    Timbre bell{{1.0, 0.0, 0.3}, 0.002, 0.12, 0.05, 0, 0, 0};
    for (int k = 0; k < 4; ++k) Note(b, 0.33 + 0.07 * k, 0.25, Frequency(27 + (k % 2) * 4), 0.12, bell);
    Fade(b, 0.003, 0.15);
    Normalise(b, -1.5);
    return b;
}

// --- Music -----------------------------------------------------------------

/// A lilting tune in 6/8, D major, with an oom-pah-pah accompaniment and the
/// sea underneath. Twelve bars of 1.8 s: 21.6 s.
Buffer IntroWaves() {
    constexpr double EIGHTH = 0.3;
    constexpr int BARS = 12;
    constexpr int REST = 100;
    Buffer b(Samples(EIGHTH * 6 * BARS));

    // Melody: semitones from D4, lengths in eighths; six eighths a bar.
    struct Step {
        int semitone;
        int eighths;
    };
    const Step melody[] = {
        {7, 2},  {4, 1},    {7, 2},    {4, 1},   // 1
        {5, 2},  {2, 1},    {5, 2},    {9, 1},   // 2
        {7, 2},  {12, 1},   {11, 2},   {9, 1},   // 3
        {7, 3},  {4, 2},    {REST, 1},           // 4
        {9, 2},  {5, 1},    {9, 2},    {5, 1},   // 5
        {7, 2},  {4, 1},    {7, 2},    {12, 1},  // 6
        {14, 2}, {12, 1},   {11, 2},   {9, 1},   // 7
        {7, 3},  {2, 3},                         // 8
        {4, 2},  {7, 1},    {12, 2},   {7, 1},   // 9
        {5, 2},  {9, 1},    {14, 2},   {9, 1},   // 10
        {7, 2},  {4, 1},    {2, 2},    {-1, 1},  // 11
        {0, 3},  {REST, 3},                      // 12
    };
    // Two chords a bar: root in semitones from D4, and the third above it.
    struct Chord {
        int root;
        int third;
    };
    const Chord D{0, 4}, G{5, 4}, A{7, 4};
    const Chord chords[BARS][2] = {{D, D}, {G, G}, {D, A}, {D, D}, {G, G}, {D, D},
                                   {A, A}, {A, A}, {D, D}, {G, G}, {D, A}, {D, D}};

    const int D4 = -7;  // semitones from A4
    Timbre lead{{1.0, 0.35, 0.18, 0.06}, 0.018, 1.4, 0.07, 5.2, 0.004, 0};
    Timbre bass{{1.0, 0.5, 0.22, 0.1}, 0.008, 0.35, 0.08, 0, 0, 0};
    Timbre pluck{{1.0, 0.4, 0.25, 0.1, 0.05}, 0.004, 0.12, 0.05, 0, 0, 0};

    double time = 0;
    for (const Step& s : melody) {
        double length = s.eighths * EIGHTH;
        if (s.semitone != REST) Note(b, time, length * 0.92, Frequency(D4 + s.semitone), 0.34, lead, true);
        time += length;
    }
    for (int bar = 0; bar < BARS; ++bar) {
        for (int half = 0; half < 2; ++half) {
            const Chord& c = chords[bar][half];
            double at = (bar * 6 + half * 3) * EIGHTH;
            // Bass an octave down: the root, then the fifth below while the chord stays.
            bool sameChord = half == 1 && c.root == chords[bar][0].root;
            int bassNote = D4 - 12 + c.root - (sameChord ? 5 : 0);
            Note(b, at, 3 * EIGHTH * 0.9, Frequency(bassNote), 0.42, bass, true);
            for (int beat = 1; beat <= 2; ++beat) {
                for (int interval : {0, c.third, 7}) {
                    Note(b, at + beat * EIGHTH, EIGHTH * 0.6, Frequency(D4 + c.root + interval), 0.07, pluck, true);
                }
            }
        }
    }

    // The sea: low-passed noise swelling four times per loop. The noise is one
    // fixed block filtered twice around, so its end meets its start.
    Noise noise(53);
    Buffer sea(b.size());
    for (double& x : sea) x = noise.Next();
    LowPass wash, body;
    Buffer filtered(b.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < sea.size(); ++i) filtered[i] = body.Step(wash.Step(sea[i], 700), 380);
    }
    const double loop = static_cast<double>(b.size()) / RATE;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double swell = 0.35 + 0.65 * std::pow(0.5 - 0.5 * std::cos(TAU * 4 * t / loop), 2);
        b[i] += filtered[i] * swell * 1.6;
    }
    Normalise(b, -3.0);
    return b;
}

// --- Output ----------------------------------------------------------------

void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

/// The samples as 16-bit integers, as both files hold them.
std::vector<int16_t> Quantise(const Buffer& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
    }
    return out;
}

std::string EncodeWav(const std::vector<int16_t>& pcm) {
    std::string data;
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    data.reserve(44 + bytes);
    data += "RIFF";
    Put32(data, 36 + bytes);
    data += "WAVEfmt ";
    Put32(data, 16);
    Put16(data, 1);  // PCM
    Put16(data, 1);  // mono
    Put32(data, RATE);
    Put32(data, RATE * 2);
    Put16(data, 2);
    Put16(data, 16);
    data += "data";
    Put32(data, bytes);
    for (int16_t v : pcm) Put16(data, static_cast<uint16_t>(v));
    return data;
}

constexpr float VORBIS_QUALITY = 0.6f;  // libvorbis's scale: 0.6 is "quality 6"
constexpr int OGG_SERIAL = 0x436f7273;  // fixed, so the bytes do not change between runs

/// Encodes the quantised samples, so the file decodes to what --wav writes
/// plus the codec's own error. Empty on an encoder failure.
std::string EncodeVorbis(const std::vector<int16_t>& pcm) {
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, RATE, VORBIS_QUALITY) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "corsavo make_sounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, OGG_SERIAL);

    ogg_page page;
    auto putPage = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The headers end their own page, so the audio starts on a fresh one.
        while (ogg_stream_flush(&stream, &page) != 0) putPage(page);
    }

    constexpr size_t CHUNK = 4096;
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        const size_t count = std::min(CHUNK, pcm.size() - at);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) buffer[0][i] = static_cast<float>(pcm[at + i]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    putPage(page);
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteFile(const std::filesystem::path& file, const std::string& data) {
    // Written beside the target first, so a reader never sees half a file.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    const bool wav = argc == 3 && std::string(argv[1]) == "--wav";
    if (argc != 2 && !wav) {
        std::fprintf(stderr, "usage: make_sounds [--wav] OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[argc - 1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    struct Sound {
        const char* name;
        Buffer (*make)();
    };
    const Sound sounds[] = {{"shot", Shot}, {"boat_flip", BoatFlip},    {"death", Death}, {"game_over", GameOver},
                            {"win", Win},   {"intro_waves", IntroWaves}};
    for (const Sound& s : sounds) {
        const std::vector<int16_t> pcm = Quantise(s.make());
        const std::string data = wav ? EncodeWav(pcm) : EncodeVorbis(pcm);
        const std::filesystem::path file = dir / (std::string(s.name) + (wav ? ".wav" : ".ogg"));
        if (data.empty()) {
            std::fprintf(stderr, "make_sounds: the Vorbis encoder refused %s\n", file.c_str());
            return 1;
        }
        if (!WriteFile(file, data)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
