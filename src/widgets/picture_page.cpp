/*
 * Shows a picture after applying an EXIF orientation to it. Load and OnStart set the stored
 * source, Turn steps the orientation, and Apply then derives the shown copy, the preview and the
 * readout from the two. Save writes the shown copy, so the file carries the turned pixels.
 */
#include "widgets/picture_page.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "widgets/zorvik_texture_tools.h"

namespace {

// Rounds to the nearest byte and drops alpha: 0.5 gives 127.5, which becomes 128 and prints as 80.
// The buffer holds six digits and the terminator.
std::string Hex(engine::Color c) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

}  // namespace

void PicturePage::OnStart() {
    if (source != nullptr) return;  // a file was loaded before the first frame
    source = engine::CpuTexture::Create(3, 2);
    const engine::Color rows[2][3] = {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}},
                                      {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) source->SetPixel(x, y, rows[y][x]);
    }
    Apply();
}

bool PicturePage::Load(const std::string& path, int value, std::string& error) {
    std::unique_ptr<engine::CpuTexture> loaded = engine::CpuTexture::LoadFile(path, error);
    if (loaded == nullptr) {
        error = path + ": " + error;
        return false;
    }
    // 0 is let through along with 1 to 8; a 9 falls back to 1.
    if (value < 0 || value > 8) {
        engine::Log::Warning("picture " + path + ": orientation " + std::to_string(value) +
                             " is not an EXIF orientation; shown as stored");
        value = 1;
    }
    // Members change only from here on, so a failed load leaves the current picture in place.
    source = std::move(loaded);
    orientation = value;
    sourceName = path;
    Apply();
    return true;
}

bool PicturePage::Save(const std::string& path, std::string& error) const {
    if (shown == nullptr) {
        error = "no picture to save";
        return false;
    }
    if (!shown->SavePng(path, error)) return false;
    return true;
}

void PicturePage::Turn() {
    // Wraps 8 to 1, and takes 0 to 1 as well.
    orientation = orientation % 8 + 1;
    Apply();
}

void PicturePage::Apply() {
    if (source == nullptr) return;
    // Starting from source each time keeps turns from adding up: the result depends on the
    // orientation alone, not on what was shown before.
    shown = ZorvikTextureTools::ApplyOrientation(*source, static_cast<ExifOrientation>(orientation));
    if (shown == nullptr) return;
    if (engine::Image* image = preview.Get()) {
        image->SetRuntimeSprite({shown,
                                 {0, 0, static_cast<float>(shown->Width()), static_cast<float>(shown->Height())},
                                 {0.5f, 0.5f},
                                 sourceName});
    }
    const int w = shown->Width(), h = shown->Height();
    std::string text = std::to_string(w) + " x " + std::to_string(h) + " o" + std::to_string(orientation) + " " +
                       Hex(shown->GetPixel(0, 0)) + " " + Hex(shown->GetPixel(w - 1, 0)) + " " +
                       Hex(shown->GetPixel(0, h - 1)) + " " + Hex(shown->GetPixel(w - 1, h - 1));
    if (engine::Text* t = readout.Get()) t->SetText(text);
}
