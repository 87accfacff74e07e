// The names of the tracking-permission answers.
#include "shell/att_manager.h"

// Maps each tracking answer to the text that the consent screen compares messages with.
std::string_view AttManager::ResultName(AppTransparencyTrackingModalResult result) {
    switch (result) {
        case AppTransparencyTrackingModalResult::Authorized: return "Authorized";
        case AppTransparencyTrackingModalResult::Denied: return "Denied";
        case AppTransparencyTrackingModalResult::Restricted: return "Restricted";
        case AppTransparencyTrackingModalResult::NotDetermined: return "NotDetermined";
    }
    // Reached only by a number cast to the enum outside its four values.
    return "";
}
