// One job of the store-screenshot simulator: what to do, in which language,
// and the label of the screen resolution it runs at.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "shell/zorvik_language.h"

class SimulationInfo {
public:
    enum class JobType : int32_t { Screenshots = 0, Videos = 1, Custom1 = 2, Custom2 = 3 };

    SimulationInfo(JobType type, std::string resolutionName, ZorvikLanguage language)
        : type(type), resolutionName(std::move(resolutionName)), language(language) {}

    JobType Type() const { return type; }
    void SetType(JobType value) { type = value; }
    /// A label of the screen resolution, used as a folder name of the
    /// screenshots. A label of the form WIDTHxHEIGHT ("1920x1080") also tells
    /// the simulator to give the screen that size before the job starts.
    const std::string& ResolutionName() const { return resolutionName; }
    void SetResolutionName(std::string value) { resolutionName = std::move(value); }
    ZorvikLanguage Language() const { return language; }
    void SetLanguage(ZorvikLanguage value) { language = value; }

    bool IsTypeScreenshots() const { return type == JobType::Screenshots; }
    bool IsTypeVideos() const { return type == JobType::Videos; }
    bool IsCustom1() const { return type == JobType::Custom1; }
    bool IsCustom2() const { return type == JobType::Custom2; }

private:
    JobType type;
    std::string resolutionName;
    ZorvikLanguage language;
};
