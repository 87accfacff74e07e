// What the text catalogue reads of the advertising-consent record: the stored
// answer, when it was given, and whether the player may change it now. Only
// the row "AboutInfoGdprConsent" uses it. Tests put their own source in.
#pragma once

#include <optional>

class ConsentSource {
public:
    /// The numbers follow the consent record's own enumeration.
    enum class GdprStatus { Personalized = 0, Nonpersonalized = 1, Unknown = 2 };

    /// A moment in local time, as shown to the player.
    struct LocalDateTime {
        int year = 0;
        int month = 0;  // 1-12
        int day = 0;
        int hour = 0;  // 0-23
        int minute = 0;
    };

    virtual ~ConsentSource() = default;
    virtual GdprStatus GetGdprStatus() const = 0;
    /// None when no date is stored.
    virtual std::optional<LocalDateTime> GetGdprDate() const = 0;
    virtual bool AllowChangeConsent() const = 0;

    /// The source every lookup reads: the one set last, or GdprConsentRecord.
    static const ConsentSource& Current();
    /// Keeps the reference; the source must outlive its use, and nullptr puts
    /// GdprConsentRecord back. Main thread only.
    static void SetCurrent(const ConsentSource* source);
};

/// The consent record of the preference store (Gdpr), as the catalogue shows it.
class GdprConsentRecord : public ConsentSource {
public:
    GdprStatus GetGdprStatus() const override;
    std::optional<LocalDateTime> GetGdprDate() const override;
    bool AllowChangeConsent() const override;
};
