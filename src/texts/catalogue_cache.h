// Catalogues as they were read, kept between runs under the user's cache
// folder: a start reads the rows back in one piece instead of parsing the
// JSON and checking every template again. An entry belongs to one file's
// exact bytes, its name, its syntax and the very program that read it (its
// build id), so a changed file or a new build reads the file afresh; a
// damaged or foreign entry is ignored and written again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "texts/text_catalogue.h"

class CatalogueCache {
public:
    /// Where entries are kept; "" (the default) keeps none.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    /// What parsing `contents` as `file` gave an earlier run of this program;
    /// nullopt when there is no usable entry.
    static std::optional<TextCatalogue::LoadResult> Find(std::string_view contents, const std::string& file,
                                                         TextCatalogue::Syntax syntax);
    /// Keeps `result` for these bytes; false when it could not be written,
    /// which is not an error.
    static bool Store(std::string_view contents, const std::string& file, TextCatalogue::Syntax syntax,
                      const TextCatalogue::LoadResult& result);
    /// The entry's file for these bytes, name and syntax; "" without a folder or a build id.
    static std::string EntryPath(std::string_view contents, const std::string& file, TextCatalogue::Syntax syntax);
};
