// Log sinks: stderr, an optional file, and the innermost LogCapture.
#include "engine/core/log.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Escapes each message to a single line, then offers it to three sinks: the current capture,
// stderr if the level passes, and the log file if one is open. The sinks are variables shared by
// the whole process, and a null pointer means that sink is off. The file's size is counted as
// lines are written, and reaching the limit moves the file aside and starts another.
FILE* logFile = nullptr;
std::string logPath;
long logBytes = 0;  // in the file so far
long logLimit = Log::DEFAULT_FILE_LIMIT;
LogCapture* capture = nullptr;
Log::Level stderrLevel = Log::Level::Info;

constexpr char HEX[] = "0123456789abcdef";

void AppendByte(std::string& out, unsigned char c) {
    out += "\\x";
    out += HEX[c >> 4];
    out += HEX[c & 0xF];
}

// Writes four hex digits, so `c` must not exceed 0xFFFF; PrintableText passes only C1 controls,
// 0x2028 and 0x2029.
void AppendCodePoint(std::string& out, char32_t c) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(c >> shift) & 0xF];
}

/// The length of the well-formed UTF-8 sequence at `i` and its code point, or 0.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& code) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // Continuation bytes, 0x80 to 0xBF, cannot lead a sequence and get length 0.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return 0;
    // Keeps the payload bits of the lead byte. For E2 80 A8 the mask is 0x0F, leaving 2; the loop
    // then makes 0x80 and finally 0x2028.
    code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest code point that needs each length. C0 8A would decode to 0x0A, a newline in
    // disguise, but that is below 0x80, so it is refused.
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    bool overlong = code < SMALLEST[length];
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

// Opens the file for appending and counts what it already holds.
void OpenForAppend() {
    logFile = std::fopen(logPath.c_str(), "a");
    struct stat info {};
    // Starting from the existing size makes the limit hold across runs.
    logBytes = logFile != nullptr && fstat(fileno(logFile), &info) == 0 ? info.st_size : 0;
}

// Keeps the current file as "<path>.1", replacing an older one, and starts an empty file.
void Rotate() {
    // Needs an open file. If the rename fails, the reopened file is the same one and lines are
    // still appended to it.
    std::fclose(logFile);
    logFile = nullptr;
    if (std::rename(logPath.c_str(), (logPath + ".1").c_str()) != 0) {
        std::fprintf(stderr, "corsavo: warning: cannot rotate log file %s\n", PrintableText(logPath).c_str());
    }
    OpenForAppend();
}

std::string TimeStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Continues at the terminating NUL strftime left, so 7 ms adds ".007Z".
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // A backslash passes unchanged, so the result is for reading, not for decoding back.
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c < 0x80) {
            AppendByte(out, c);
            ++i;
        } else {
            char32_t code = 0;
            size_t length = DecodeUtf8(text, i, code);
            if (length == 0) {
                AppendByte(out, c);
                // Skips one byte only, so a good character after a broken lead survives: E2 41
                // becomes \xe2A.
                ++i;
                continue;
            }
            // C1 controls and the Unicode line and paragraph separators end a line on some terminals.
            if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
                AppendCodePoint(out, code);
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
        }
    }
    return out;
}

const char* Log::LevelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void Log::Write(Level level, std::string_view raw) {
    // Messages quote file contents, keys and command-line values: one message
    // stays one line, whatever bytes it quotes.
    std::string message = PrintableText(raw);
    bool toStderr = level >= stderrLevel;
    // The capture records every level; its echo can hold a line back from stderr but cannot let
    // through one below stderrLevel.
    if (capture != nullptr) {
        capture->entries.push_back({level, message});
        toStderr = toStderr && capture->echo;
    }
    if (toStderr) std::fprintf(stderr, "corsavo: %s: %s\n", LevelName(level), message.c_str());
    if (logFile != nullptr) {
        int written = std::fprintf(logFile, "%s %s: %s\n", TimeStamp().c_str(), LevelName(level), message.c_str());
        // Flushed per line, so a crash of the process does not lose lines already logged.
        std::fflush(logFile);
        if (written > 0) logBytes += written;
        // Checked after writing, so a line is never split and the file may pass the limit by part
        // of its last line.
        if (logBytes >= logLimit) Rotate();
    }
}

void Log::OpenFile(const std::string& path, long limitBytes) {
    // Closes the earlier file first; the path and limit must then be set before OpenForAppend and
    // the size check read them.
    CloseFile();
    logPath = path;
    logLimit = limitBytes > 0 ? limitBytes : DEFAULT_FILE_LIMIT;
    OpenForAppend();
    if (logFile == nullptr) {
        std::fprintf(stderr, "corsavo: warning: cannot open log file %s\n", PrintableText(path).c_str());
    } else if (logBytes >= logLimit) {
        Rotate();
    }
}

void Log::CloseFile() {
    if (logFile != nullptr) {
        std::fclose(logFile);
        logFile = nullptr;
    }
}

void Log::SetStderrLevel(Level level) { stderrLevel = level; }

LogCapture::LogCapture(bool echo) : outer(capture), echo(echo) { capture = this; }

// Restores the capture that was current before, so captures must end in the reverse order of their
// creation.
LogCapture::~LogCapture() { capture = outer; }

bool LogCapture::Contains(Log::Level level, std::string_view text) const {
    for (const auto& e : entries) {
        // Messages are stored escaped: look for a newline as a backslash and an "n". An empty
        // `text` matches any line of the level.
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : entries) {
        // A line counts once, however often it contains `text`.
        if (e.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
