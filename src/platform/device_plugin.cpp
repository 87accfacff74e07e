// The desktop plugin's answers.
#include "platform/device_plugin.h"

#include <string_view>
#include <utility>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/system_language.h"

namespace {

// ISO 639-1 to ISO 639-2/T for the languages a device may run in that the
// shell or the platform's language list knows.
constexpr std::pair<std::string_view, std::string_view> THREE_LETTER_CODES[] = {
    {"af", "afr"}, {"ar", "ara"}, {"be", "bel"}, {"bg", "bul"}, {"bn", "ben"}, {"ca", "cat"}, {"cs", "ces"},
    {"da", "dan"}, {"de", "deu"}, {"el", "ell"}, {"en", "eng"}, {"es", "spa"}, {"et", "est"}, {"eu", "eus"},
    {"fa", "fas"}, {"fi", "fin"}, {"fo", "fao"}, {"fr", "fra"}, {"he", "heb"}, {"hi", "hin"}, {"hr", "hrv"},
    {"hu", "hun"}, {"id", "ind"}, {"is", "isl"}, {"it", "ita"}, {"ja", "jpn"}, {"ko", "kor"}, {"lt", "lit"},
    {"lv", "lav"}, {"ms", "msa"}, {"nb", "nob"}, {"nl", "nld"}, {"nn", "nno"}, {"no", "nor"}, {"pl", "pol"},
    {"pt", "por"}, {"ro", "ron"}, {"ru", "rus"}, {"sk", "slk"}, {"sl", "slv"}, {"sr", "srp"}, {"sv", "swe"},
    {"th", "tha"}, {"tr", "tur"}, {"uk", "ukr"}, {"vi", "vie"}, {"zh", "zho"},
};

}  // namespace

// A window 800 wide and 1280 tall gives true. With equal sides this and IsCurrentlyLandscape are
// both false, so neither may be used as the negation of the other.
bool DevicePlugin::IsCurrentlyPortrait() { return activity->ScreenHeight() > activity->ScreenWidth(); }

bool DevicePlugin::IsCurrentlyLandscape() { return activity->ScreenWidth() > activity->ScreenHeight(); }

void DevicePlugin::Vibrate(int64_t milliseconds) {
    engine::Log::Info("Vibrate: " + std::to_string(milliseconds) + " ms asked for; a desktop cannot vibrate");
}

// The length of the language part decides the path: "de" goes through the table and becomes "deu",
// while three letters pass through without being checked against it. An empty part, or one of any
// other length, gives "", as does a two-letter code that the table lacks.
std::string DevicePlugin::GetDeviceLanguage() {
    std::string language = engine::LocaleLanguage(activity->SystemLocale());
    if (language.size() == 2) return ThreeLetterCode(language);
    return language.size() == 3 ? language : "";
}

std::string DevicePlugin::ThreeLetterCode(const std::string& twoLetterCode) {
    // A linear scan with an exact, case-sensitive match, so "DE" finds nothing. The hit is copied
    // out of the table's string_view into a string of the caller's own.
    for (const auto& [two, three] : THREE_LETTER_CODES) {
        if (two == twoLetterCode) return std::string(three);
    }
    return "";
}
