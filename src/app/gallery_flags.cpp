/*
 * Carries out the gallery's file flags once, after the first frame in which the pages they need
 * exist. AfterFrame does nothing until then, marks itself done before it touches a file, and
 * passes back the first failure as text. AtEnd speaks up only if that moment never came.
 */
#include "app/gallery_flags.h"

#include "engine/core/world.h"
#include "widgets/data_page.h"
#include "widgets/picture_page.h"

bool GalleryFlags::Wanted() const {
    return !options.exportData.empty() || !options.importData.empty() || !options.picture.empty() ||
           !options.savePicture.empty();
}

std::string GalleryFlags::AfterFrame(engine::World& world) {
    if (!Pending()) return "";
    bool wantsData = !options.exportData.empty() || !options.importData.empty();
    bool wantsPicture = !options.picture.empty() || !options.savePicture.empty();
    DataPage* data = world.FindFirst<DataPage>();
    PicturePage* picture = world.FindFirst<PicturePage>();
    // Waits for both pages when both kinds of flag are given, so neither half runs alone.
    if ((wantsData && data == nullptr) || (wantsPicture && picture == nullptr)) return "";
    // Set before the work, so a failed import is not tried again next frame.
    done = true;
    std::string error;
    // Import comes before export, so with both flags the export runs after the new data is in.
    if (!options.importData.empty() && !data->ImportFrom(options.importData, error)) return "--import: " + error;
    if (!options.exportData.empty() && !data->ExportTo(options.exportData, error)) return "--export: " + error;
    if (!options.picture.empty() && !picture->Load(options.picture, options.pictureOrientation, error)) {
        return "--picture: " + error;
    }
    if (!options.savePicture.empty() && !picture->Save(options.savePicture, error)) {
        return "--save-picture: " + options.savePicture + ": " + error;
    }
    return "";
}

std::string GalleryFlags::AtEnd() const {
    if (!Pending()) return "";
    return "the widgets gallery's pages never opened for --import, --export, --picture or --save-picture "
           "(use --scene Widgets)";
}
