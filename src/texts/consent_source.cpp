// The process-wide consent source.
#include "texts/consent_source.h"

namespace {

const NoConsentRecord NO_CONSENT_RECORD;
const ConsentSource* current = nullptr;

}  // namespace

const ConsentSource& ConsentSource::Current() { return current != nullptr ? *current : NO_CONSENT_RECORD; }

void ConsentSource::SetCurrent(const ConsentSource* source) { current = source; }
