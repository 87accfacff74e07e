/*
 * Connects the platform bridge to the scene loader and the shell. Toast and share become component
 * types under fixed names, and the shell's shared hook receives an object that answers language
 * questions on demand, from the app's features or from the device plugin.
 */
#include "platform/platform_components.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "platform/zorvik_share.h"
#include "platform/zorvik_toast.h"
#include "platform/zorvik_tools.h"
#include "platform/zorvik_tools_plugin.h"
#include "shell/shell_hand_overs.h"

namespace {

/// The app's AppFeatures subclass and the device plugin, seen through the shell's hook.
class PlatformLanguages final : public LanguageHandOver {
public:
    std::vector<ZorvikLanguage> AppLanguages() override {
        // Made anew for each call and released on return; without an app class the list is empty.
        std::unique_ptr<AppFeatures> features = ZorvikTools::CreateSpecificAppFeatures();
        return features != nullptr ? features->GetAvailableLanguages() : std::vector<ZorvikLanguage>{};
    }
    ZorvikLanguage ExtendedSystemLanguage() override { return ZorvikToolsPlugin::GetExtendedSystemLanguage(); }
};

}  // namespace

void RegisterPlatformComponents(engine::ComponentRegistry& registry) {
    registry.Add<ZorvikToast>("ZorvikToast");
    registry.Add<ZorvikShare>("ZorvikShare");
}

void InstallPlatformHandOvers() { ShellHandOvers::Current().languages = std::make_shared<PlatformLanguages>(); }
