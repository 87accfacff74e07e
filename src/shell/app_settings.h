// The shell's settings and start counters as the preference store keeps them:
// the values in memory, read once at the first-time initialisation, and each
// setter writing its key. ZorvikApp owns one and answers for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/zorvik_language.h"

namespace engine {
class PrefStore;
}

class AppSettings {
public:
    static constexpr std::string_view SEPARATOR = "/";
    static constexpr std::string_view MISC = "misc";
    static constexpr std::string_view SETTINGS = "settings";
    static constexpr std::string_view YES = "yes";
    static constexpr std::string_view NO = "no";

    /// "group/name", the form of every key the shell writes.
    static std::string Key(std::string_view group, std::string_view name);

    /// Reads the version the store recorded at the last start into Version()
    /// and returns it; "" on a first start.
    const std::string& ReadVersion(const engine::PrefStore& prefs);
    /// The code under "settings/language", or nullopt when none is stored.
    static std::optional<std::string> StoredLanguage(const engine::PrefStore& prefs);
    /// Writes `code` under "settings/language".
    static void WriteLanguage(engine::PrefStore& prefs, const std::string& code);

    /// Reads the sound and feedback settings and the counters. An absent
    /// yes/no setting is yes; only the exact stored "yes" is yes otherwise.
    void Read(const engine::PrefStore& prefs);
    /// Adds this start to the start counter and writes it; a damaged store
    /// holding the largest count keeps it rather than overflow.
    void CountStart(engine::PrefStore& prefs);

    ZorvikLanguage Language() const { return language; }
    /// Writes the language's code; "en" for one without a code.
    void SetLanguage(engine::PrefStore& prefs, ZorvikLanguage value);
    const std::string& Version() const { return version; }
    void SetVersion(engine::PrefStore& prefs, std::string value);
    bool SoundEnabled() const { return soundEnabled; }
    void SetSoundEnabled(engine::PrefStore& prefs, bool value);
    int32_t NumAppStarts() const { return numAppStarts; }
    void SetNumAppStarts(engine::PrefStore& prefs, int32_t value);
    int32_t NumExternalAddedSounds() const { return numExternalAddedSounds; }
    void SetNumExternalAddedSounds(engine::PrefStore& prefs, int32_t value);
    bool ShowAskFeedback() const { return showAskFeedback; }
    void SetShowAskFeedback(engine::PrefStore& prefs, bool value);

private:
    bool showAskFeedback = true;
    ZorvikLanguage language = ZorvikLanguage::Bengali;
    std::string version;
    int32_t numAppStarts = 0;
    int32_t numExternalAddedSounds = 0;
    bool soundEnabled = true;
};
