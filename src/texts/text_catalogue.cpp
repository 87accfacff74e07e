// Reading a catalogue file: rows, language cells and their templates, and the
// checks that keep a broken file from breaking a lookup.
#include "texts/text_catalogue.h"

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "shell/shell_settings.h"
#include "shell/zorvik_language_tools.h"
#include "texts/catalogue_cache.h"

namespace {

using Json = nlohmann::json;
using Template = TextCatalogue::Template;
using Piece = TextCatalogue::Piece;
using PieceKind = TextCatalogue::PieceKind;

constexpr std::string_view ID_KEY = "id";
constexpr std::string_view KIND_KEY = "kind";
constexpr std::string_view TEXTS_KEY = "texts";
constexpr std::string_view ENGLISH_CODE = "en";
// ReadCell stores the part found under the key at index p in out[p], so this order must match the
// ConsentPart enum. Swapping two keys would still compile, but would show one consent sentence in
// place of another.
constexpr std::array<std::string_view, TextCatalogue::CONSENT_PARTS> CONSENT_PART_KEYS{
    "personalized", "nonpersonalized", "unknown", "change"};

/// The column key of every language that can have texts of its own. Latvian
/// and Unknown share English's code and never have a column.
std::optional<ZorvikLanguage> LanguageOfKey(std::string_view key) {
    // English is settled before the lookup because its code is shared, so "en" can give just this
    // one answer.
    if (key == ENGLISH_CODE) return ZorvikLanguage::English;
    ZorvikLanguage language = ZorvikLanguageTools::StringToLanguage(key, ZorvikLanguage::Unknown);
    // Only the written code names a column; "zh" is an old stored code, not a column.
    if (language == ZorvikLanguage::Unknown || ZorvikLanguageTools::LanguageToString(language) != key) {
        return std::nullopt;
    }
    return language;
}

// A lookup limited to the names listed here: a catalogue file can splice in these values and no
// others. An unlisted name gives nullopt, which ParseTemplate reports as a fault of the cell.
std::optional<std::string_view> Setting(std::string_view name) {
    static const std::map<std::string_view, std::string_view> SETTINGS{
        {"APP_EMAIL", ShellSettings::APP_EMAIL},
        {"PUBLISHER_LEGAL_NAME", ShellSettings::PUBLISHER_LEGAL_NAME},
        {"URL_PRIVACY_GPGS", ShellSettings::URL_PRIVACY_GPGS},
        {"URL_QUENZO_PRIVACY_EN", ShellSettings::URL_QUENZO_PRIVACY_EN},
        {"URL_QUENZO_PRIVACY_ES", ShellSettings::URL_QUENZO_PRIVACY_ES},
        {"URL_QUENZO_PRIVACY_RU", ShellSettings::URL_QUENZO_PRIVACY_RU},
        {"URL_PRIVACY_AD_PROVIDERS", ShellSettings::URL_PRIVACY_AD_PROVIDERS},
    };
    auto it = SETTINGS.find(name);
    if (it == SETTINGS.end()) return std::nullopt;
    return it->second;
}

// Joins text onto a preceding literal, so two literal pieces never stand side by side: "a{{b"
// arrives as "a", "{" and "b" and ends as the one piece "a{b". The test for a plain text at the
// end of ParseTemplate relies on this.
void AppendLiteral(std::vector<Piece>& pieces, std::string_view text) {
    if (text.empty()) return;
    if (!pieces.empty() && pieces.back().kind == PieceKind::Literal) {
        pieces.back().value += text;
    } else {
        pieces.push_back({PieceKind::Literal, std::string(text)});
    }
}

/// Parses one templated cell; answers the fault's description, or "" when good.
std::string ParseTemplate(std::string_view text, Template& out) {
    // Pieces gather in a local list, so a fault found halfway returns with `out` untouched.
    std::vector<Piece> pieces;
    size_t i = 0;
    while (i < text.size()) {
        size_t brace = text.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            AppendLiteral(pieces, text.substr(i));
            break;
        }
        AppendLiteral(pieces, text.substr(i, brace - i));
        // A doubled brace stands for one literal brace and both characters are skipped: "{{x}}"
        // becomes "{x}". This has to be tested before the lone brace and the placeholder, or "{{"
        // would open a placeholder.
        if (brace + 1 < text.size() && text[brace + 1] == text[brace]) {
            AppendLiteral(pieces, text.substr(brace, 1));
            i = brace + 2;
            continue;
        }
        // The "}" that ends a placeholder is consumed together with it further down, so one met
        // here has no opening partner.
        if (text[brace] == '}') return "a lone \"}\" (write \"}}\" for a brace)";
        // The first "}" ends the placeholder, even if another follows, so an argument cannot
        // contain one. In "{Link:a}}b}" the argument is "a", and the next "}" is then refused as a
        // lone brace.
        size_t close = text.find('}', brace);
        if (close == std::string_view::npos) return "a \"{\" without its \"}\" (write \"{{\" for a brace)";
        std::string_view inside = text.substr(brace + 1, close - brace - 1);
        // The first colon splits name from argument, and later colons belong to the argument:
        // "Link:Note: read" gives "Link" and "Note: read". Without a colon, find returns npos and
        // the name is the whole inside.
        std::string_view name = inside.substr(0, inside.find(':'));
        std::optional<std::string_view> argument;
        // A name shorter than the inside means there was a colon. "{Version:}" therefore has an
        // empty argument, not a missing one, and is refused below for taking an argument.
        if (name.size() < inside.size()) argument = inside.substr(name.size() + 1);
        const std::string placeholder = "\"{" + std::string(inside) + "}\"";

        static const std::map<std::string_view, PieceKind> BARE{{"AppName", PieceKind::AppName},
                                                                {"StoreName", PieceKind::StoreName},
                                                                {"Version", PieceKind::Version},
                                                                {"Year", PieceKind::Year}};
        static const std::map<std::string_view, PieceKind> WITH_ARGUMENT{
            {"Text", PieceKind::Text}, {"Link", PieceKind::Link}, {"LinkText", PieceKind::LinkText}};
        if (auto bare = BARE.find(name); bare != BARE.end()) {
            if (argument) return placeholder + " takes no argument";
            pieces.push_back({bare->second, ""});
        } else if (name == "Setting") {
            auto value = argument ? Setting(*argument) : std::nullopt;
            if (!value) return placeholder + " names no setting";
            // The value is known at parse time, so it becomes literal text and merges with its
            // neighbours; a cell whose placeholders are all settings still ends up plain. Braces
            // inside the value are not parsed again.
            AppendLiteral(pieces, *value);
        } else if (auto with = WITH_ARGUMENT.find(name); with != WITH_ARGUMENT.end()) {
            // An empty argument would mean a row with an empty id or a link without words, so it
            // is refused like a missing one.
            if (!argument || argument->empty()) return placeholder + " needs an argument after \":\"";
            pieces.push_back({with->second, std::string(*argument)});
        } else {
            return "unknown placeholder " + placeholder;
        }
        i = close + 1;
    }
    // Because literals are merged, a text without placeholders left is either no piece (an empty
    // cell) or a single literal. A single placeholder such as "{AppName}" also has size 1, hence
    // the check of its kind; it must stay in `pieces`.
    if (pieces.size() <= 1 && (pieces.empty() || pieces[0].kind == PieceKind::Literal)) {
        out.plain = pieces.empty() ? std::string() : std::move(pieces[0].value);
        out.pieces.clear();
    } else {
        // Counts literal bytes and leaves out link words and row ids: "Hi {AppName}!" gives 3 + 1
        // = 4.
        out.literalSize = 0;
        for (const Piece& piece : pieces) {
            if (piece.kind == PieceKind::Literal) out.literalSize += piece.value.size();
        }
        out.pieces = std::move(pieces);
    }
    return "";
}

// Reads rows and gathers the faults found on the way. A method that returns false or nullopt has
// already reported why, so its caller just leaves the cell or row out and must not report it
// again.
class Reader {
public:
    Reader(std::string file, TextCatalogue::Syntax syntax) : file(std::move(file)), syntax(syntax) {}

    void Error(const std::string& pointer, const std::string& message) { errors.emplace_back(file, pointer, message); }

    /// One template from a string value; false (reported) when it is not one.
    bool ReadTemplate(const Json& value, const std::string& pointer, const std::string& rowName, Template& out) {
        if (!value.is_string()) {
            Error(pointer, rowName + ": expected a string, found " + engine::JsonKindName(value));
            return false;
        }
        const auto& text = value.get_ref<const std::string&>();
        // In Plain syntax braces have no meaning, so the text is taken as it stands and cannot be
        // faulty.
        if (syntax == TextCatalogue::Syntax::Plain) {
            out.plain = text;
            return true;
        }
        std::string fault = ParseTemplate(text, out);
        if (!fault.empty()) Error(pointer, rowName + ": " + fault);
        return fault.empty();
    }

    /// A cell: one template, or for a consent row an object of its four parts.
    bool ReadCell(const Json& value, const std::string& pointer, const std::string& rowName,
                  TextCatalogue::RowKind kind, std::vector<Template>& out) {
        if (kind == TextCatalogue::RowKind::Text) {
            out.resize(1);
            return ReadTemplate(value, pointer, rowName, out[0]);
        }
        if (!value.is_object()) {
            Error(pointer, rowName + ": expected an object of the consent texts, found " + engine::JsonKindName(value));
            return false;
        }
        // Unknown keys are looked for before any part is read. A misspelt part is thus named
        // itself, rather than reported as the missing part it was meant to be.
        for (const auto& [key, part] : value.items()) {
            bool known = false;
            for (std::string_view k : CONSENT_PART_KEYS) known = known || k == key;
            if (!known) {
                Error(pointer + "/" + engine::PointerSegment(key), rowName + ": unknown consent text \"" + key + "\"");
                return false;
            }
        }
        out.resize(TextCatalogue::CONSENT_PARTS);
        for (size_t p = 0; p < CONSENT_PART_KEYS.size(); ++p) {
            std::string key(CONSENT_PART_KEYS[p]);
            if (!value.contains(key)) {
                Error(pointer, rowName + ": the consent text \"" + key + "\" is missing");
                return false;
            }
            // One faulty part refuses the whole cell, so a consent cell that is kept has all four
            // parts.
            if (!ReadTemplate(value[key], pointer + "/" + key, rowName, out[p])) return false;
        }
        return true;
    }

    /// One row; nullopt (reported) when it cannot be used at all.
    std::optional<TextCatalogue::Row> ReadRow(const Json& row, const std::string& pointer, std::string& id) {
        if (!row.is_object()) {
            Error(pointer, "expected a row object, found " + engine::JsonKindName(row));
            return std::nullopt;
        }
        auto idValue = row.find(ID_KEY);
        if (idValue == row.end() || !idValue->is_string() || idValue->get_ref<const std::string&>().empty()) {
            Error(pointer + "/id", "the row has no id (a non-empty string)");
            return std::nullopt;
        }
        // The id is handed out before the remaining checks, so it may be set even when nullopt is
        // returned. Parse uses it only once it has a row.
        id = idValue->get<std::string>();
        const std::string rowName = "row \"" + id + "\"";

        TextCatalogue::Row out;
        if (auto kind = row.find(KIND_KEY); kind != row.end()) {
            // Plain catalogues accept no "kind" at all, not even "consent". Without the field the
            // row keeps its default kind, Text.
            if (syntax == TextCatalogue::Syntax::Plain || *kind != "consent") {
                Error(pointer + "/kind",
                      rowName + ": unknown kind " + kind->dump() +
                          (syntax == TextCatalogue::Syntax::Plain ? "" : " (the only kind is \"consent\")"));
                return std::nullopt;
            }
            out.kind = TextCatalogue::RowKind::Consent;
        }
        auto texts = row.find(TEXTS_KEY);
        if (texts == row.end() || !texts->is_object()) {
            Error(pointer + "/texts", rowName + ": expected an object of texts by language code, found " +
                                          (texts == row.end() ? std::string("nothing") : engine::JsonKindName(*texts)));
            return std::nullopt;
        }
        // An unknown field is reported but does not cost the row, since the texts can still be
        // used.
        for (const auto& [key, value] : row.items()) {
            if (key != ID_KEY && key != KIND_KEY && key != TEXTS_KEY) {
                Error(pointer + "/" + engine::PointerSegment(key), rowName + ": unknown field \"" + key + "\"");
            }
        }
        const std::string textsPointer = pointer + "/texts";
        auto english = texts->find(ENGLISH_CODE);
        if (english == texts->end()) {
            Error(textsPointer, rowName + ": no English text (\"en\")");
            return std::nullopt;
        }
        // English is read first, whatever its place in the file, because cells[0] is what the
        // zeros in cellOf point to. If it fails there is nothing to fall back on, so the row is
        // refused.
        out.cells.emplace_back();
        if (!ReadCell(*english, textsPointer + "/en", rowName, out.kind, out.cells[0])) return std::nullopt;

        for (const auto& [key, value] : texts->items()) {
            if (key == ENGLISH_CODE) continue;
            const std::string cellPointer = textsPointer + "/" + engine::PointerSegment(key);
            std::optional<ZorvikLanguage> language = LanguageOfKey(key);
            if (!language) {
                Error(cellPointer, rowName + ": \"" + key + "\" is not a language code");
                continue;
            }
            std::vector<Template> cell;
            if (!ReadCell(value, cellPointer, rowName, out.kind, cell)) continue;
            // The index is taken before the push, so it is the place the cell is about to get:
            // with "en", "es" and "zhHans", "es" gets 1 and "zhHans" gets 2. A cell that failed
            // above never reaches this line, and its language keeps 0, English.
            out.cellOf[static_cast<size_t>(*language)] = static_cast<uint8_t>(out.cells.size());
            out.cells.push_back(std::move(cell));
        }
        return out;
    }

    std::string file;
    TextCatalogue::Syntax syntax;
    std::vector<engine::DataError> errors;
};

/// Every row id a row's cells splice in.
std::set<std::string> References(const TextCatalogue::Row& row) {
    // A set, so a row named by several languages' cells is reported or followed once. Link is not
    // collected because its value is words, not an id, and plain templates have no pieces to look
    // through.
    std::set<std::string> out;
    for (const auto& cell : row.cells) {
        for (const Template& t : cell) {
            for (const Piece& p : t.pieces) {
                if (p.kind == PieceKind::Text || p.kind == PieceKind::LinkText) out.insert(p.value);
            }
        }
    }
    return out;
}

}  // namespace

// Works in three passes: read the rows, check the names they refer to, then drop rows found in
// loops. Faults are returned beside whatever could be kept, and a file that is not usable JSON
// gives an empty catalogue with its fault.
TextCatalogue::LoadResult TextCatalogue::Parse(const std::string& contents, const std::string& file, Syntax syntax) {
    auto catalogue = std::make_shared<TextCatalogue>();
    Reader reader(file, syntax);
    Json data;
    try {
        data = engine::SceneLoader::ParseJson(contents, file);
    } catch (const engine::DataError& e) {
        reader.Error(e.Pointer(), e.Message());
        return {catalogue, std::move(reader.errors)};
    }
    if (!data.is_object() || !data.contains("rows") || !data["rows"].is_array()) {
        reader.Error("", "expected an object with an array \"rows\"");
        return {catalogue, std::move(reader.errors)};
    }

    std::map<std::string, std::string> pointerOf;  // id -> the row's pointer, for messages
    const Json& rows = data["rows"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string pointer = "/rows/" + std::to_string(i);
        std::string id;
        std::optional<Row> row = reader.ReadRow(rows[i], pointer, id);
        // A refused row does not claim its id, so a later row with the same id can still be taken.
        // Between two usable rows the first wins.
        if (!row) continue;
        if (auto taken = pointerOf.find(id); taken != pointerOf.end()) {
            reader.Error(pointer + "/id", "row \"" + id + "\": the id is already used by " + taken->second);
            continue;
        }
        pointerOf[id] = pointer;
        // `ids` and `rows` must always hold the same ids: the passes below call rows.at for each
        // entry of `ids`, and Ids() promises what Find can answer.
        catalogue->ids.push_back(id);
        catalogue->rows.emplace(id, std::move(*row));
    }

    // Rows splice other rows in at lookup time: a name that is no row would
    // quietly show another layer's text, and a loop would never end.
    std::map<std::string, std::set<std::string>> references;
    // This waits until all rows are read, so a row may refer to one further down the file.
    for (const std::string& id : catalogue->ids) {
        for (const std::string& target : References(catalogue->rows.at(id))) {
            if (catalogue->rows.contains(target)) {
                // References are kept per row, not per language, so a loop made of one row's
                // Spanish cell and another's English cell counts too. An unknown target is
                // reported but not entered here, so the walk meets existing rows only.
                references[id].insert(target);
            } else {
                reader.Error(pointerOf[id], "row \"" + id + "\": refers to \"" + target + "\", which is no row");
            }
        }
    }
    std::set<std::string> looping;
    std::map<std::string, int> state;  // 1 on the walk's path, 2 done
    std::vector<std::string> path;
    // A depth-first walk along the references, with `path` holding the rows from the start to the
    // current one. A std::function is needed because the lambda calls itself.
    std::function<void(const std::string&)> walk = [&](const std::string& id) {
        state[id] = 1;
        path.push_back(id);
        // The recursive call may add entries to `references` while this loop runs over one of its
        // sets. That works because std::map leaves its other elements in place on insertion; a
        // container that moves them would break the loop.
        for (const std::string& target : references[id]) {
            // Meeting a row still on the path closes a loop, which runs from that row to the
            // path's end. With a to b to c and back to b, the path is a, b, c: c and b are marked,
            // and a, which merely leads there, is not. A row naming itself marks just itself.
            if (state[target] == 1) {
                for (auto it = path.rbegin(); it != path.rend(); ++it) {
                    looping.insert(*it);
                    if (*it == target) break;
                }
            } else if (state[target] == 0) {
                walk(target);
            }
        }
        path.pop_back();
        // A finished row is not walked again, so rows that many others share cost one visit.
        state[id] = 2;
    };
    // One walk reaches only what its start refers to, so each row not yet visited starts its own.
    for (const std::string& id : catalogue->ids) {
        if (state[id] == 0) walk(id);
    }
    if (!looping.empty()) {
        std::vector<std::string> kept;
        for (const std::string& id : catalogue->ids) {
            if (!looping.contains(id)) {
                kept.push_back(id);
                continue;
            }
            reader.Error(pointerOf[id], "row \"" + id + "\": refers back to itself through other rows; left out");
            // Erasing from `rows` here goes with leaving the id out of `kept`. `ids` itself is
            // replaced only after the loop, since the loop is running over it.
            catalogue->rows.erase(id);
        }
        catalogue->ids = std::move(kept);
    }
    return {catalogue, std::move(reader.errors)};
}

TextCatalogue::LoadResult TextCatalogue::LoadAsset(const std::string& relativePath, Syntax syntax) {
    engine::World* world = engine::World::CurrentOrNull();
    // Starts with an empty catalogue so that the early returns below still hand back a valid
    // pointer.
    LoadResult result{std::make_shared<TextCatalogue>(), {}};
    if (world == nullptr) {
        result.errors.emplace_back(relativePath, "", "no world to read it from");
        return result;
    }
    // Not found in any asset folder: the first one is where it belongs, and
    // trying it gives the system's reason (a missing file, a folder that refuses).
    std::string path = world->ResolveAsset(relativePath);
    if (path.empty()) path = world->AssetDir() + "/" + relativePath;
    std::string contents;
    std::string problem;
    // A failed read returns before the cache is touched, so the next call tries the file again.
    if (!engine::SceneLoader::ReadWholeFile(path, contents, problem)) {
        result.errors.emplace_back(relativePath, "", problem);
        return result;
    }
    // The file is read on every call and only the parsing can be spared. Contents, path and syntax
    // all go into the lookup because each shapes the result: the path appears in the messages, and
    // the same bytes parse differently as Plain.
    if (std::optional<LoadResult> kept = CatalogueCache::Find(contents, relativePath, syntax)) return std::move(*kept);
    LoadResult parsed = Parse(contents, relativePath, syntax);
    // The result is handed over with its errors, so a faulty file's messages belong to what is
    // stored.
    CatalogueCache::Store(contents, relativePath, syntax, parsed);
    return parsed;
}
