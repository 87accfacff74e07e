// The consent record in the preference store, and the rule that decides when
// the consent screen is shown.
#include "shell/gdpr.h"

#include <charconv>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "shell/zorvik_app.h"

namespace {

// Keeps the consent answer as four entries in the current world's store and works out from them
// whether to ask again. SaveGdprStatus writes the answer and then calls the date, version and
// policy savers; the getters read the store afresh on each call, so no state is cached here.
// EnsureGdprConsent weighs the policy version and the status, and ResetConsent clears the entries.
// Dates travel as a signed 64-bit number in decimal text, packed by ToBinaryDate and unpacked by
// ParseBinaryDate.
constexpr uint64_t LOCAL_KIND_BIT = uint64_t{1} << 63;
// Leaves out the two top bits. MAX_TICKS, about 3.16e18, is below 2^62, about 4.61e18, so a valid
// count fits.
constexpr uint64_t TICKS_MASK = (uint64_t{1} << 62) - 1;

/// The current world's store; nullptr, logged, when no world runs.
engine::PrefStore* Prefs() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        engine::Log::Error("Gdpr: no world, so no preference store to keep the consent in");
        return nullptr;
    }
    return &world->Prefs();
}

}  // namespace

Gdpr::GdprStatus Gdpr::GetGdprStatus() {
    engine::PrefStore* prefs = Prefs();
    if (prefs == nullptr) return GdprStatus::Unknown;
    const std::string consent = prefs->GetString(GDPR_KEY_CONSENT, "");
    if (consent == GDPR_VALUE_PERSONALIZED) return GdprStatus::Personalized;
    if (consent == GDPR_VALUE_NONPERSONALIZED) return GdprStatus::Nonpersonalized;
    return GdprStatus::Unknown;
}

void Gdpr::SaveGdprStatus(GdprStatus status) {
    engine::PrefStore* prefs = Prefs();
    if (prefs == nullptr) return;
    // Stays empty for Unknown, which GetGdprStatus reads back as Unknown.
    std::string_view value;
    if (status == GdprStatus::Personalized) value = GDPR_VALUE_PERSONALIZED;
    if (status == GdprStatus::Nonpersonalized) value = GDPR_VALUE_NONPERSONALIZED;
    prefs->SetString(GDPR_KEY_CONSENT, value);
    // A rejection is recorded with its date and versions too: it still tells
    // when the player was asked, and about which policy.
    SaveGdprDate();
    SaveGdprVersion();
    SaveGdprPrivacyVersion();
}

void Gdpr::SaveGdprDate() {
    engine::PrefStore* prefs = Prefs();
    if (prefs == nullptr) return;
    const auto now = std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
    prefs->SetString(GDPR_KEY_DATE, std::to_string(ToBinaryDate(now)));
}

std::optional<Gdpr::Instant> Gdpr::GetGdprInstant() {
    engine::PrefStore* prefs = Prefs();
    if (prefs == nullptr || !prefs->HasKey(GDPR_KEY_DATE)) return std::nullopt;
    const std::string text = prefs->GetString(GDPR_KEY_DATE, "");
    if (text.empty()) return std::nullopt;
    std::optional<Instant> instant = ParseBinaryDate(text);
    // A malformed entry is logged, whereas an absent or empty one is an ordinary "none".
    if (!instant) engine::Log::Warning("Gdpr: \"" + std::string(GDPR_KEY_DATE) + "\" holds no date: \"" + text + "\"");
    return instant;
}

std::optional<std::tm> Gdpr::GetGdprDate() {
    std::optional<Instant> instant = GetGdprInstant();
    if (!instant) return std::nullopt;
    // floor rounds towards the past also before 1970, where a plain cast would turn -0.5 s into 0
    // instead of -1.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(*instant).time_since_epoch().count();
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    return local;
}

void Gdpr::SaveGdprVersion() {
    engine::PrefStore* prefs = Prefs();
    if (prefs == nullptr) return;
    const ZorvikApp* app = ZorvikApp::Instance();
    prefs->SetString(GDPR_KEY_VERSION, app != nullptr ? app->Version() : std::string());
}

void Gdpr::SaveGdprPrivacyVersion() {
    engine::PrefStore* prefs = Prefs();
    if (prefs == nullptr) return;
    const ZorvikApp* app = ZorvikApp::Instance();
    prefs->SetInt(GDPR_KEY_PRIVACYVERSION, app != nullptr ? app->GetCurrentPrivacyPolicyVersion() : 0);
}

int32_t Gdpr::GetGdprPrivacyVersion() {
    engine::PrefStore* prefs = Prefs();
    return prefs != nullptr ? prefs->GetInt(GDPR_KEY_PRIVACYVERSION, -1) : -1;
}

bool Gdpr::EnsureGdprConsent() {
    const ZorvikApp* app = ZorvikApp::Instance();
    // Apps without adverts leave here without the store being read.
    if (app == nullptr || !app->ShouldShowAdsInfoInLegalTerms()) return false;
    // With policy 3 current, a stored 2 or a missing entry (-1) asks again. A rejection stores the
    // current policy version but an empty answer, so the status test is what catches it.
    if (GetGdprPrivacyVersion() < app->GetCurrentPrivacyPolicyVersion() || GetGdprStatus() == GdprStatus::Unknown) {
        ZorvikApp::LoadAppScene(std::string(ZorvikApp::GDPR_SCENE_NAME));
        return true;
    }
    return false;
}

// Only iOS with tracking transparency takes the choice out of the app's hands,
// and the shell runs on Android and desktops (ZorvikTools answers the same).
bool Gdpr::OsAllowsChangeConsent() { return true; }

bool Gdpr::AllowChangeConsent() {
    const ZorvikApp* app = ZorvikApp::Instance();
    return GetGdprStatus() != GdprStatus::Unknown && app != nullptr && app->ShouldShowAdsInfoInLegalTerms() &&
           OsAllowsChangeConsent();
}

void Gdpr::ResetConsent() {
    if (engine::PrefStore* prefs = Prefs()) {
        for (std::string_view key : {GDPR_KEY_CONSENT, GDPR_KEY_DATE, GDPR_KEY_VERSION, GDPR_KEY_PRIVACYVERSION})
            prefs->DeleteKey(key);
    }
    ZorvikApp::LoadAppScene(std::string(ZorvikApp::GDPR_SCENE_NAME));
}

int64_t Gdpr::ToBinaryDate(Instant instant) {
    // Counts from 1970 and may be negative; the sum below moves the origin to year 1.
    int64_t ticks = instant.time_since_epoch().count();
    // Kept in range so that no instant can overflow the sum or reach the kind bits.
    constexpr int64_t LOWEST = -UNIX_EPOCH_TICKS;
    constexpr int64_t HIGHEST = MAX_TICKS - UNIX_EPOCH_TICKS;
    ticks = ticks < LOWEST ? LOWEST : (ticks > HIGHEST ? HIGHEST : ticks);
    // For 1970-01-01 the count is 621355968000000000; with the top bit set the result is
    // -8602016068854775808.
    const auto bits = static_cast<uint64_t>(ticks + UNIX_EPOCH_TICKS) | LOCAL_KIND_BIT;
    return static_cast<int64_t>(bits);
}

std::optional<Gdpr::Instant> Gdpr::ParseBinaryDate(std::string_view text) {
    const size_t digitsFrom = !text.empty() && text.front() == '-' ? 1 : 0;
    // Rejects "" and a lone "-".
    if (text.size() == digitsFrom) return std::nullopt;
    for (size_t i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;  // beyond 64 bits
    // Masking as unsigned drops the two top bits, so the count is never negative:
    // -8602016068854775808 becomes 621355968000000000 again, which is 0 once the epoch is
    // subtracted.
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & TICKS_MASK);
    // The mask still lets through counts up to 2^62 - 1, beyond year 9999.
    if (ticks > MAX_TICKS) return std::nullopt;
    return Instant(Ticks(ticks - UNIX_EPOCH_TICKS));
}
