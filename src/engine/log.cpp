// Log sinks: stderr, an optional file, and the innermost LogCapture.
#include "engine/log.h"

#include <cstdio>

namespace engine {

namespace {

// Sends each message to as many as three sinks that share the state below. The stderr level
// filters stderr alone; the capture and the open file receive every level. Captures form a stack:
// each one remembers the capture it replaced and puts it back when destroyed, so they must end in
// reverse order of creation.
FILE* logFile = nullptr;
LogCapture* capture = nullptr;
Log::Level stderrLevel = Log::Level::Info;

}  // namespace

const char* Log::LevelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void Log::Write(Level level, std::string_view message) {
    bool toStderr = level >= stderrLevel;
    if (capture != nullptr) {
        capture->entries.push_back({level, std::string(message)});
        // A capture can silence stderr but never lets through a message below the level.
        toStderr = toStderr && capture->echo;
    }
    if (toStderr) {
        // The precision bounds the read, because a string_view need not end in a null.
        std::fprintf(stderr, "corsavo: %s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (logFile != nullptr) {
        std::fprintf(logFile, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        // Flushed per message so that lines already written survive a crash.
        std::fflush(logFile);
    }
}

void Log::OpenFile(const std::string& path) {
    CloseFile();
    // Appends to an existing file. On failure logFile stays null and Write skips this sink.
    logFile = std::fopen(path.c_str(), "a");
    if (logFile == nullptr) {
        std::fprintf(stderr, "corsavo: warning: cannot open log file %s\n", path.c_str());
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

LogCapture::~LogCapture() { capture = outer; }

bool LogCapture::Contains(Log::Level level, std::string_view text) const {
    for (const auto& e : entries) {
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : entries) {
        // Counts matching entries, so a text repeated within one message counts once.
        if (e.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
