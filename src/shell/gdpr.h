// The advertising-consent record: the player's answer on the consent screen,
// when it was given, the app version and the privacy policy version it
// concerns, all in the preference store. It also decides when the consent
// screen must be shown. Apps without adverts never ask; the record then stays
// empty and every query answers "nothing agreed". Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

class Gdpr {
public:
    enum class GdprStatus { Personalized = 0, Nonpersonalized = 1, Unknown = 2 };

    static constexpr std::string_view GDPR_KEY_CONSENT = "gdpr/consent";
    static constexpr std::string_view GDPR_KEY_DATE = "gdpr/date";
    static constexpr std::string_view GDPR_KEY_VERSION = "gdpr/version";
    static constexpr std::string_view GDPR_KEY_PRIVACYVERSION = "gdpr/privacyversion";
    static constexpr std::string_view GDPR_VALUE_PERSONALIZED = "personalized";
    static constexpr std::string_view GDPR_VALUE_NONPERSONALIZED = "nonpersonalized";

    /// The date form's unit, 100 nanoseconds.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    /// An instant in UTC, at the date form's precision, over all its years.
    using Instant = std::chrono::sys_time<Ticks>;

    /// 100-nanosecond ticks from 0001-01-01 00:00:00 to 1970-01-01 00:00:00.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621355968000000000;
    /// The last tick of 9999-12-31, the latest instant the date form holds.
    static constexpr int64_t MAX_TICKS = 3155378975999999999;

    /// Exactly "personalized" or "nonpersonalized"; anything else, absent
    /// included (a value in other letter case, an integer), is Unknown.
    static GdprStatus GetGdprStatus();
    /// Writes the choice ("" for Unknown), then the date, the app version and
    /// the privacy policy version, in that order, for every status.
    static void SaveGdprStatus(GdprStatus status);
    /// The current instant under "gdpr/date", in the binary date form.
    static void SaveGdprDate();
    /// The stored instant in the device's local time; none when the key is
    /// absent, "" or not a well-formed date.
    static std::optional<std::tm> GetGdprDate();
    /// The stored instant itself, as GetGdprDate reads it.
    static std::optional<Instant> GetGdprInstant();
    /// The running app version, "" without an application object.
    static void SaveGdprVersion();
    /// The app's current privacy policy version, 0 without an application object.
    static void SaveGdprPrivacyVersion();
    /// "gdpr/privacyversion"; -1 when absent or not stored as an integer, so a
    /// damaged record asks again.
    static int32_t GetGdprPrivacyVersion();

    /// For an app that shows adverts: loads the consent screen and answers
    /// true when the player never answered, rejected, or answered an older
    /// privacy policy; otherwise false.
    static bool EnsureGdprConsent();
    static bool OsAllowsChangeConsent();
    /// Whether the about screen may offer to change the answer: one is
    /// stored, the app shows adverts, and the system leaves the choice to the app.
    static bool AllowChangeConsent();
    /// Deletes the four keys, then loads the consent screen.
    static void ResetConsent();

    /// The binary date form of `instant`: the low 62 bits count ticks since
    /// 0001-01-01 UTC, and the top bit marks a time shown in local time (so
    /// every date this record writes is negative). Instants before year 1 or
    /// after year 9999 are clamped to that range.
    static int64_t ToBinaryDate(Instant instant);
    /// The instant of a stored "gdpr/date" text: an optional '-' and decimal
    /// digits that fit in 64 bits, nothing else, whose ticks lie in 0..MAX_TICKS.
    /// None for anything else.
    static std::optional<Instant> ParseBinaryDate(std::string_view text);
};
