/*
 * Turns level indices into scene names and back, and sends scene loads and the time scale to the
 * engine's current world. LevelSceneName is the one place that builds a level's name, so loading a
 * level and testing that its file exists cannot disagree. The time texts and the camera clamp work
 * on their arguments alone. No state is kept between calls.
 */
#include "game/tools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/scenes.h"

namespace {

/// The whole decimal number that is all of `text`, or false.
bool ReadInt(std::string_view text, int& value) {
    // from_chars stops at the first character it can't use and still reports success, so "12a" is
    // refused only because `stop` falls short of `end`.
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

/// Clamp that prefers the lower bound, so a range turned upside down (a view
/// wider than its limits) still answers one of its two ends.
float ClampLowFirst(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

}  // namespace

std::string Tools::LevelSceneName(int levelIndex) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", levelIndex);
    return std::string(LEVEL_PREFIX) + digits;
}

int Tools::GetCurrentLevelIndex() {
    const std::string& name = engine::World::Current().ActiveSceneName();
    std::string_view rest(name);
    rest.remove_prefix(std::min(rest.size(), std::strlen(LEVEL_PREFIX)));
    while (!rest.empty() && rest.front() == '0') rest.remove_prefix(1);
    // "Level000" loses all its digits to the zero stripping, so a single zero is put back for
    // level 0.
    if (rest.empty()) rest = "0";
    int index = 0;
    if (!ReadInt(rest, index)) {
        engine::Log::Error("Tools: scene \"" + name + "\" is not a numbered level scene");
        return -1;
    }
    return index;
}

bool Tools::IsCurrentLevelSandbox() { return engine::World::Current().ActiveSceneName() == LEVEL_SANDBOX; }

void Tools::LoadHome() { engine::World::Current().LoadScene(Scenes::START); }

void Tools::LoadLevel(int levelIndex) { engine::World::Current().LoadScene(LevelSceneName(levelIndex)); }

// Resuming sets the scale to 1, whatever it was before the pause.
void Tools::SetTimePause(bool paused) { engine::World::Current().Time().SetTimeScale(paused ? 0.0f : 1.0f); }

std::string Tools::TimeToString(float timeSeconds) {
    const float whole = std::trunc(timeSeconds);
    // The fraction is cut, not rounded, so 1.999 gives "1:99" and the hundredths cannot reach 100.
    const auto hundredths = static_cast<long long>((timeSeconds - whole) * 100);
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole), hundredths);
    return text;
}

float Tools::StringToTime(const std::string& time) {
    if (time.empty()) return 0;
    std::vector<std::string_view> parts;
    std::string_view rest(time);
    for (size_t colon; (colon = rest.find(':')) != std::string_view::npos; rest.remove_prefix(colon + 1)) {
        parts.push_back(rest.substr(0, colon));
    }
    // The text after the last colon, or the whole text without one, so parts[0] exists below. The
    // second part counts hundredths: "12:5" is 12.05.
    parts.push_back(rest);
    int whole = 0;
    int hundredths = 0;
    if (!ReadInt(parts[0], whole) || (parts.size() > 1 && !ReadInt(parts[1], hundredths))) {
        engine::Log::Error("Tools: \"" + time + "\" is not a time such as 12:50");
        return 0;
    }
    return static_cast<float>(whole) + static_cast<float>(hundredths) / 100.0f;
}

void Tools::ClampCameraToLimits(engine::Vec3& position, const engine::Camera& camera, const engine::Rect& limits) {
    const float halfHeight = camera.EffectiveOrthographicSize();
    const float halfWidth = (2 * halfHeight * camera.Aspect()) * 0.5f;
    const float xMax = limits.x + limits.width;
    const float yMax = limits.y + limits.height;
    // The centre must stay half a view inside each edge: limits from 0 to 20 with a half width of
    // 5 allow x from 5 to 15.
    position.x = ClampLowFirst(position.x, limits.x + halfWidth, xMax - halfWidth);
    if (2 * halfHeight <= limits.height) {
        position.y = ClampLowFirst(position.y, limits.y + halfHeight, yMax - halfHeight);
    } else {
        position.y = (limits.y + yMax) * 0.5f;
    }
}

bool Tools::LevelExists(int levelIndex) {
    // CurrentOrNull lets this answer false when there is no world; the null test must stay ahead
    // of the call on it.
    engine::World* world = engine::World::CurrentOrNull();
    return levelIndex >= 0 && world != nullptr &&
           !world->ResolveAsset("scenes/" + LevelSceneName(levelIndex) + ".json").empty();
}
