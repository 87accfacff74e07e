// The widgets gallery's data page: its buttons export the stored gallery
// values to a key:value file in the data folder and import them back. The
// readout "Data" shows the values, "DataStatus" what the last action did.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"

class DataPage : public engine::Component {
public:
    void OnStart() override;
    /// To `path`, or the data folder's gallery-data.txt for ""; false with `error`.
    bool ExportTo(const std::string& path, std::string& error);
    /// As above, from the file; nothing changes when it fails.
    bool ImportFrom(const std::string& path, std::string& error);
    void Export();
    void Import();

    static void Describe(engine::TypeBuilder<DataPage>& type) {
        type.Field("readout", &DataPage::readout)
            .Field("status", &DataPage::status)
            .Method("Export", &DataPage::Export)
            .Method("Import", &DataPage::Import);
    }

private:
    std::string DefaultPath() const;
    void Show(const std::string& what);

    engine::Handle<engine::Text> readout;
    engine::Handle<engine::Text> status;
};
