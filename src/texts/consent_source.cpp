// The process-wide consent source, and the one that reads the consent record.
#include "texts/consent_source.h"

#include "shell/gdpr.h"

namespace {

// Holds the one pointer that decides which consent source is read, with a constant
// GdprConsentRecord standing in while it is null. That record keeps no data of its own: each call
// asks Gdpr and converts the answer.
const GdprConsentRecord GDPR_CONSENT_RECORD;
const ConsentSource* current = nullptr;

}  // namespace

const ConsentSource& ConsentSource::Current() { return current != nullptr ? *current : GDPR_CONSENT_RECORD; }

void ConsentSource::SetCurrent(const ConsentSource* source) { current = source; }

ConsentSource::GdprStatus GdprConsentRecord::GetGdprStatus() const {
    switch (Gdpr::GetGdprStatus()) {
        case Gdpr::GdprStatus::Personalized: return GdprStatus::Personalized;
        case Gdpr::GdprStatus::Nonpersonalized: return GdprStatus::Nonpersonalized;
        case Gdpr::GdprStatus::Unknown: break;
    }
    return GdprStatus::Unknown;
}

std::optional<ConsentSource::LocalDateTime> GdprConsentRecord::GetGdprDate() const {
    std::optional<std::tm> date = Gdpr::GetGdprDate();
    if (!date) return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes year
    // 2025, month 1.
    return LocalDateTime{date->tm_year + 1900, date->tm_mon + 1, date->tm_mday, date->tm_hour, date->tm_min};
}

bool GdprConsentRecord::AllowChangeConsent() const { return Gdpr::AllowChangeConsent(); }
