// Level layouts through the level checker, which loads them into a headless
// world with every module and looks at what they built.
#include "engine/core/log.h"
#include "fuzz_target.h"
#include "levels/level_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    // Destroyed at exit, so the fonts it opened are closed as the game closes them.
    static LevelCheck check(fuzz::AssetDir());
    quiet.Clear();
    nlohmann::json document = fuzz::ParsedOrDiscarded(data, size, "scenes/Level001.json");
    if (document.is_discarded()) return 0;
    auto faults = check.CheckScene("Level001", document);
    for (const LevelFault& fault : faults) (void)fault.Text();
    return 0;
}
