/*
 * Moves the stored gallery values to and from a file and reports the outcome on two labels. The
 * buttons call Export and Import, which pass an empty path to ExportTo and ImportFrom and log a
 * failure. Those two choose the file, run a fresh codec and finish in Show whether it worked or
 * not.
 */
#include "widgets/data_page.h"

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "widgets/gallery_data_file.h"

// A flag of the command line may have used the page before its first frame; its status stays.
void DataPage::OnStart() { Show(""); }

std::string DataPage::DefaultPath() const {
    const std::string& folder = GetWorld().GetHost().DataPath();
    // With no data folder the file goes to the current directory.
    return (folder.empty() ? std::string(".") : folder) + "/gallery-data.txt";
}

bool DataPage::ExportTo(const std::string& path, std::string& error) {
    const std::string file = path.empty() ? DefaultPath() : path;
    GalleryDataFile codec;
    bool ok = codec.ExportFile(file, error);
    Show(ok ? "exported " + file : "export refused: " + error);
    return ok;
}

bool DataPage::ImportFrom(const std::string& path, std::string& error) {
    const std::string file = path.empty() ? DefaultPath() : path;
    GalleryDataFile codec;
    bool ok = codec.ImportFile(file, error);
    Show(ok ? "imported " + file : "import refused: " + error);
    return ok;
}

void DataPage::Export() {
    std::string error;
    if (!ExportTo("", error)) engine::Log::Error("gallery data: " + error);
}

void DataPage::Import() {
    std::string error;
    if (!ImportFrom("", error)) engine::Log::Error("gallery data: " + error);
}

void DataPage::Show(const std::string& what) {
    // The values are read anew each time, so an import shows at once. An empty `what` refreshes
    // them but leaves the status alone.
    if (engine::Text* t = readout.Get()) t->SetText(GalleryDataFile::Summary(GalleryDataFile::Stored()));
    if (engine::Text* t = status.Get(); t != nullptr && !what.empty()) t->SetText(what);
}
