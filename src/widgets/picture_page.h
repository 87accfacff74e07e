// The widgets gallery's picture page: a picture turned by an EXIF
// orientation and shown in a preview. Without a file it shows a small sample
// whose four corners differ (red top left, blue top right, white bottom left,
// black bottom right); its button steps the orientation through 1..8. The
// readout "Picture" gives the size, the orientation and the corner colours
// (top left, top right, bottom left, bottom right): "2 x 3 o6 FFFFFF FF0000 000000 0000FF".
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/render/cpu_texture.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "widgets/exif_orientation.h"

class PicturePage : public engine::Component {
public:
    void OnStart() override;
    /// Loads a PNG or JPEG file as the page's picture; false with `error`.
    bool Load(const std::string& path, int orientation, std::string& error);
    /// Saves the picture as it is shown; false with `error`.
    bool Save(const std::string& path, std::string& error) const;
    void Turn();

    static void Describe(engine::TypeBuilder<PicturePage>& type) {
        type.Field("readout", &PicturePage::readout)
            .Field("preview", &PicturePage::preview)
            .Method("Turn", &PicturePage::Turn);
    }

private:
    void Apply();

    engine::Handle<engine::Text> readout;
    engine::Handle<engine::Image> preview;
    std::shared_ptr<engine::CpuTexture> source;
    std::shared_ptr<engine::CpuTexture> shown;
    int orientation = 1;
    std::string sourceName = "sample";
};
