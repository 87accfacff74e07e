// The keys live here and nowhere else; the yes/no settings are stored as text
// so that an older store's values read the same.
#include "shell/app_settings.h"

#include <limits>
#include <utility>

#include "engine/core/pref_store.h"
#include "shell/zorvik_language_tools.h"

namespace {

// Mirrors the stored settings in memory: getters answer from the fields, and setters change field
// and store together. Read fills the sound, feedback and counter fields; the version comes from
// ReadVersion, while StoredLanguage hands back the raw code without touching the language field,
// which SetLanguage sets. Read has to run before CountStart, which builds on the counter field.
constexpr std::string_view KEY_VERSION = "version";
constexpr std::string_view KEY_NUM_APP_STARTS = "numappstarts";
constexpr std::string_view KEY_SHOW_ASK_FEEDBACK = "showaskfeedback";
constexpr std::string_view KEY_NUM_EXTERNAL_ADDED_SOUNDS = "numexternaladdedsounds";
constexpr std::string_view KEY_SOUND = "sound";
constexpr std::string_view KEY_LANGUAGE = "language";

/// Only the exact stored "yes" is true; an absent key is true.
bool ReadYes(const engine::PrefStore& prefs, const std::string& key) {
    return !prefs.HasKey(key) || prefs.GetString(key) == AppSettings::YES;
}

}  // namespace

// Key("misc", "version") gives "misc/version"; changing the separator would orphan values already
// stored.
std::string AppSettings::Key(std::string_view group, std::string_view name) {
    std::string key(group);
    key += SEPARATOR;
    key += name;
    return key;
}

const std::string& AppSettings::ReadVersion(const engine::PrefStore& prefs) {
    // The reference returned below is to this field, so a later SetVersion changes what the caller
    // sees; copy it to keep the old version.
    version = prefs.GetString(Key(MISC, KEY_VERSION), "");
    return version;
}

std::optional<std::string> AppSettings::StoredLanguage(const engine::PrefStore& prefs) {
    const std::string key = Key(SETTINGS, KEY_LANGUAGE);
    // Checked apart from the value, so a stored "" comes back as "" and not as nullopt.
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetString(key);
}

void AppSettings::WriteLanguage(engine::PrefStore& prefs, const std::string& code) {
    prefs.SetString(Key(SETTINGS, KEY_LANGUAGE), code);
}

void AppSettings::Read(const engine::PrefStore& prefs) {
    soundEnabled = ReadYes(prefs, Key(SETTINGS, KEY_SOUND));
    numAppStarts = prefs.GetInt(Key(MISC, KEY_NUM_APP_STARTS), 0);
    showAskFeedback = ReadYes(prefs, Key(MISC, KEY_SHOW_ASK_FEEDBACK));
    numExternalAddedSounds = prefs.GetInt(Key(MISC, KEY_NUM_EXTERNAL_ADDED_SOUNDS), 0);
}

void AppSettings::CountStart(engine::PrefStore& prefs) {
    // Before Read the field is 0, so the stored count would be overwritten with 1.
    SetNumAppStarts(prefs, numAppStarts < std::numeric_limits<int32_t>::max() ? numAppStarts + 1 : numAppStarts);
}

void AppSettings::SetLanguage(engine::PrefStore& prefs, ZorvikLanguage value) {
    language = value;
    // The field keeps the given language even where the store gets "en", so the two can differ for
    // a language without a code.
    WriteLanguage(prefs, ZorvikLanguageTools::LanguageToString(value, "en"));
}

void AppSettings::SetVersion(engine::PrefStore& prefs, std::string value) {
    version = std::move(value);
    // Writes from the field, because value has been moved from.
    prefs.SetString(Key(MISC, KEY_VERSION), version);
}

void AppSettings::SetSoundEnabled(engine::PrefStore& prefs, bool value) {
    prefs.SetString(Key(SETTINGS, KEY_SOUND), value ? YES : NO);
    soundEnabled = value;
}

void AppSettings::SetNumAppStarts(engine::PrefStore& prefs, int32_t value) {
    numAppStarts = value;
    prefs.SetInt(Key(MISC, KEY_NUM_APP_STARTS), value);
}

void AppSettings::SetNumExternalAddedSounds(engine::PrefStore& prefs, int32_t value) {
    numExternalAddedSounds = value;
    prefs.SetInt(Key(MISC, KEY_NUM_EXTERNAL_ADDED_SOUNDS), value);
}

void AppSettings::SetShowAskFeedback(engine::PrefStore& prefs, bool value) {
    showAskFeedback = value;
    prefs.SetString(Key(MISC, KEY_SHOW_ASK_FEEDBACK), value ? YES : NO);
}
