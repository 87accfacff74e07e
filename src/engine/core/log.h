// The engine log: info, warning and error lines to stderr and to a log file in
// the data folder. Every module reports its failures here; tests capture it
// with LogCapture and assert on the messages.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// `text` with control characters, the Unicode line separators and bytes
/// that are not UTF-8 written as \n, \t, \xHH or \uHHHH, so that it
/// shows as one line and cannot pass for a line of its own. Log lines go
/// through it; so should anything else printed from outside input.
std::string PrintableText(std::string_view text);

class Log {
public:
    enum class Level { Info, Warning, Error };

    struct Entry {
        Level level;
        std::string message;
    };

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);

    /// Bytes a log file may reach before it is kept as "<path>.1" (replacing
    /// the older one) and an empty file continues it.
    static constexpr long DEFAULT_FILE_LIMIT = 1L << 20;

    /// Appends every later line to FILE as well, each with its UTC time
    /// stamp; an unopenable file is reported once on stderr and the log goes
    /// on without it.
    static void OpenFile(const std::string& path, long limitBytes = DEFAULT_FILE_LIMIT);
    static void CloseFile();

    /// Lines below this level are dropped from stderr (the file and captures
    /// still get them). Default: Info.
    static void SetStderrLevel(Level level);

    static const char* LevelName(Level level);
};

/// Records every log line written while it lives, and keeps them off stderr
/// unless `echo` is true. Captures nest; the innermost one records.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Log::Entry>& Entries() const { return entries; }
    /// Whether some line of this level contains `text`.
    bool Contains(Log::Level level, std::string_view text) const;
    /// Number of lines of any level that contain `text`.
    int Count(std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    friend class Log;
    std::vector<Log::Entry> entries;
    LogCapture* outer;
    bool echo;
};

}  // namespace engine
