// The texts of one catalogue file under assets/texts/: rows keyed by id, each
// with an English text and the texts of the languages that have their own.
// Cells are templates whose placeholders (app name, links, other rows...) are
// filled at lookup time by TextProvider; AppTextProvider keeps plain texts.
//
// A file is {"rows": [ROW...]}, a row {"id": ID, "texts": {CODE: TEXT...}}
// with an optional "kind": "consent", whose texts are objects of the parts
// "personalized", "nonpersonalized", "unknown" and "change". CODE is the code
// ZorvikLanguageTools writes ("en", "es", "zhHans"...); "en" is required.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/data_error.h"
#include "shell/zorvik_language.h"

class TextCatalogue {
public:
    static constexpr size_t LANGUAGE_COUNT = static_cast<size_t>(ZorvikLanguage::Unknown) + 1;

    /// What a cell may hold. Templates: "{AppName}", "{StoreName}", "{Version}",
    /// "{Year}", "{Text:ID}" (another row of the same catalogue), "{Link:WORDS}"
    /// (the words as a link), "{LinkText:ID}" (another row as a link) and
    /// "{Setting:NAME}" (a build setting, filled in when the file is read);
    /// "{{" and "}}" are literal braces. Plain: the cell is the text.
    enum class Syntax { Templates, Plain };

    enum class PieceKind { Literal, AppName, StoreName, Version, Year, Text, Link, LinkText };
    struct Piece {
        PieceKind kind;
        /// The literal text, the link's words, or the id of the other row.
        std::string value;
    };
    /// One text with its placeholders parsed. Without placeholders it is `plain`
    /// and `pieces` is empty, so a lookup is one copy.
    struct Template {
        std::string plain;
        std::vector<Piece> pieces;
        /// Bytes of the literal pieces, so a lookup can reserve its result once.
        size_t literalSize = 0;
        bool IsPlain() const { return pieces.empty(); }
    };

    /// A row of kind Consent holds, per language, four parts in this order: the
    /// three status sentences and the sentence offering a change.
    enum class RowKind { Text, Consent };
    enum ConsentPart { CONSENT_PERSONALIZED, CONSENT_NONPERSONALIZED, CONSENT_UNKNOWN, CONSENT_CHANGE, CONSENT_PARTS };

    struct Row {
        RowKind kind = RowKind::Text;
        /// cells[0] is English; a Text row's cell has one template.
        std::vector<std::vector<Template>> cells;
        /// Per language value, the cell it shows; 0 (English) where it has none.
        std::array<uint8_t, LANGUAGE_COUNT> cellOf{};

        const std::vector<Template>& For(ZorvikLanguage language) const {
            return cells[cellOf[static_cast<size_t>(language)]];
        }
        bool HasOwnText(ZorvikLanguage language) const {
            return language != ZorvikLanguage::English && cellOf[static_cast<size_t>(language)] != 0;
        }
    };

    /// What a load produced: always a catalogue (empty when the file could not
    /// be read), and every fault found, each naming the file, the place and
    /// the row. A faulty cell is left out, so its language shows English; a
    /// row without a usable English text, with a taken id, or that refers to
    /// itself through other rows, is left out whole.
    struct LoadResult {
        std::shared_ptr<const TextCatalogue> catalogue;
        std::vector<engine::DataError> errors;
    };

    /// `file` names the source in messages ("texts/catalogue.json").
    static LoadResult Parse(const std::string& contents, const std::string& file, Syntax syntax);
    /// Reads `relativePath` from the current world's asset folders.
    static LoadResult LoadAsset(const std::string& relativePath, Syntax syntax);

    /// The row with exactly this id, or nullptr.
    const Row* Find(const std::string& id) const {
        auto it = rows.find(id);
        return it == rows.end() ? nullptr : &it->second;
    }
    /// Every id, in file order.
    const std::vector<std::string>& Ids() const { return ids; }

private:
    friend class CatalogueCache;
    std::unordered_map<std::string, Row> rows;
    std::vector<std::string> ids;
};
