// JSON to scene objects.
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <zlib.h>

#include "engine/core/component_registry.h"
#include "engine/core/field_codec.h"
#include "engine/core/load_context.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Turns JSON into trees of SceneObjects in two stages. Parsing feeds a depth-limited SAX builder
// that yields a json document; building then walks that document recursively, expanding template
// entries and creating objects, components and children. One LoadContext accompanies a load and
// carries the file name, the object count and the references still to be resolved. Resolution
// waits until the roots are complete, so a reference may name an object that comes later in the
// file. Problems are thrown as DataError with the JSON pointer built up along the way, and a
// half-built tree is released by its unique_ptrs.
const char* const OBJECT_KEYS[] = {"name",  "tag",        "active",   "position", "rotation",
                                   "scale", "components", "children", "template"};

// The name becomes part of a path under templates/, so dots and slashes are refused along with the
// empty name: "Card_2" passes, "a/b" does not. The cast matters because isalnum is undefined for
// negative char values.
bool IsSafeName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// Deep enough for any sensible nesting; stops a template that contains itself.
constexpr int MAX_TEMPLATE_DEPTH = 8;

/// Builds the document while keeping the JSON pointer of the place being
/// read, so that nesting beyond the limit is refused at its place before the
/// recursive walks of the loader ever see it.
class DepthLimitedBuilder {
public:
    using json = nlohmann::json;

    explicit DepthLimitedBuilder(json& root) : root(root) {}

    const std::string& Problem() const { return problem; }
    const std::string& ProblemPointer() const { return problemPointer; }

    // The bool returned by these handlers tells the parser whether to go on. Place never returns
    // null, so a scalar never stops the parse; only Open beyond the limit and parse_error do.
    bool null() { return Place(json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Place(json(v)) != nullptr; }
    bool number_integer(json::number_integer_t v) { return Place(json(v)) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return Place(json(v)) != nullptr; }
    bool number_float(json::number_float_t v, const json::string_t&) { return Place(json(v)) != nullptr; }
    bool string(json::string_t& v) { return Place(json(std::move(v))) != nullptr; }
    bool binary(json::binary_t& v) { return Place(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(json::object()); }
    // The parser reports a key apart from its value, so the key waits in the innermost level until
    // Place or Open consumes it. It also stays there afterwards, which lets Open spell out the
    // pointer.
    bool key(json::string_t& k) {
        open.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        // The bracketed prefix writes parse_error with an underscore, so this search skips it and
        // lands on the readable part. The pointer stays empty for syntax errors, since the message
        // carries its own line and column.
        size_t at = what.find("parse error");
        problem = "not valid JSON: " + (at == std::string::npos ? what : what.substr(at));
        return false;
    }

private:
    // One container that is still open. The raw pointer stays valid because only the innermost
    // container grows: an array gets no further push_back, which could move its elements, until
    // the child on top of it has been closed.
    struct Level {
        json* value;
        std::string key;  // of the member being read, in an object
    };

    // Stores a value where the parser currently stands: as the document itself when nothing is
    // open, at the end of an array, or under the pending key of an object. The returned address is
    // what Open pushes as the next level.
    json* Place(json value) {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        Level& top = open.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        // A repeated key finds the slot of the earlier member and overwrites it, so the last value
        // wins.
        json& slot = (*top.value)[top.key];
        slot = std::move(value);
        return &slot;
    }
    // With MAX_JSON_DEPTH at 256, containers 1 to 256 open normally and the 257th is refused
    // before it is placed.
    bool Open(json container) {
        if (open.size() >= SceneLoader::MAX_JSON_DEPTH) {
            // Below the top the member being read is the last one placed; at
            // the top it is the one that was about to be.
            for (size_t i = 0; i < open.size(); ++i) {
                const Level& level = open[i];
                // An outer array already contains the child that is open, so its index is size
                // minus one; the innermost has not received the refused one yet, so its index is
                // the size. With three elements in both, the outer segment is /2 and the innermost
                // /3. Objects use their pending key instead.
                size_t placed = level.value->size() - (i + 1 < open.size() ? 1 : 0);
                problemPointer += "/" + (level.value->is_array() ? std::to_string(placed) : PointerSegment(level.key));
            }
            problem = "nested more than " + std::to_string(SceneLoader::MAX_JSON_DEPTH) + " deep";
            return false;
        }
        json* placed = Place(std::move(container));
        open.push_back({placed, {}});
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    json& root;
    std::vector<Level> open;
    std::string problem;
    std::string problemPointer;
};

/// Points every reference of a template's own objects ("Root" or "Root/...")
/// at the instance, whose path in the file is `instancePath`.
void RebaseReferences(nlohmann::json& node, const std::string& rootName, const std::string& instancePath) {
    // Walks the whole document, since references can sit at any depth inside component fields.
    // With rootName "Card" and instancePath "Canvas/Card2", "Card" becomes "Canvas/Card2" and
    // "Card/Cover" becomes "Canvas/Card2/Cover". "Cardinal/Cover" stays as it is, because the
    // character after the prefix is not a slash.
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            if (key == "ref" && value.is_string()) {
                std::string path = value.get<std::string>();
                if (path == rootName) {
                    value = instancePath;
                } else if (path.size() > rootName.size() && path.starts_with(rootName) &&
                           path[rootName.size()] == '/') {
                    value = instancePath + path.substr(rootName.size());
                }
            } else {
                RebaseReferences(value, rootName, instancePath);
            }
        }
    } else if (node.is_array()) {
        for (auto& item : node) RebaseReferences(item, rootName, instancePath);
    }
}

/// Merges an entry's changes into an object document (both already checked).
void MergeObject(nlohmann::json& target, const nlohmann::json& entry) {
    for (const auto& [key, value] : entry.items()) {
        // The entry's own "template" must not be copied, or BuildObject would expand the same
        // template again. If the target has such a key itself, it survives here and drives the
        // next expansion. The two lists are merged item by item below instead of being replaced.
        if (key == "template" || key == "components" || key == "children") continue;
        target[key] = value;
    }
    if (entry.contains("components")) {
        nlohmann::json& components = target["components"];
        if (!components.is_array()) components = nlohmann::json::array();
        // Sized before anything is appended, so the search below cannot reach added components. If
        // the template has two components of one type and the entry lists three, the first two
        // entries change them in order and the third is appended.
        std::vector<bool> changed(components.size(), false);
        for (const auto& change : entry.at("components")) {
            bool merged = false;
            // Only the template's own components can be changed; added ones are new.
            for (size_t i = 0; i < changed.size() && !merged; ++i) {
                if (changed[i] || components[i].value("type", "") != change.at("type")) continue;
                for (const auto& [key, value] : change.items()) components[i][key] = value;
                changed[i] = true;
                merged = true;
            }
            if (!merged) components.push_back(change);
        }
    }
    if (entry.contains("children")) {
        nlohmann::json& children = target["children"];
        if (!children.is_array()) children = nlohmann::json::array();
        for (const auto& change : entry.at("children")) {
            // An entry with its own "template" is a new instance and is appended even if the name
            // is taken. Otherwise the first child of that name is changed recursively. The list
            // grows during the loop, so a later entry can also match a child added by an earlier
            // one.
            auto same = std::find_if(children.begin(), children.end(), [&](const nlohmann::json& c) {
                return change.contains("name") && !change.contains("template") &&
                       c.value("name", "") == change.at("name");
            });
            if (same != children.end()) {
                MergeObject(*same, change);
            } else {
                children.push_back(change);
            }
        }
    }
}

// A key has to be in OBJECT_KEYS before the loader accepts it. Refusing the rest means that a
// misspelt "postion" is reported instead of being silently ignored.
bool IsObjectKey(const std::string& key) {
    for (const char* k : OBJECT_KEYS) {
        if (key == k) return true;
    }
    return false;
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out.empty() ? "none" : out;
}

/// A template instance finds its own objects by the path of names from its
/// root, so it must not share its name with a sibling: its references would
/// reach into the first one.
void CheckInstanceNames(World& world, const nlohmann::json& list, LoadContext& ctx, const std::string& ptr) {
    // Most lists hold no instance at all: nothing to check then.
    if (std::none_of(list.begin(), list.end(),
                     [](const nlohmann::json& item) { return item.is_object() && item.contains("template"); })) {
        return;
    }
    // Holds the names met so far, so a clash is reported at the later of the two siblings.
    std::vector<std::pair<std::string, bool>> seen;  // name, is an instance
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        if (!item.is_object()) continue;
        bool instance = item.contains("template");
        std::string name;
        if (item.contains("name") && item.at("name").is_string()) {
            name = item.at("name").get<std::string>();
        } else if (instance && item.at("template").is_string() && IsSafeName(item.at("template").get<std::string>()) &&
                   ctx.AssetExists("templates/" + item.at("template").get<std::string>() + ".json")) {
            try {
                // An instance without a name takes the one of its template's root, so two unnamed
                // instances of the same template clash as well.
                name = world.TemplateData(item.at("template").get<std::string>()).value("name", "");
            } catch (const DataError&) {
                continue;  // reported where the instance is built
            }
        }
        if (name.empty()) continue;
        for (const auto& [other, otherInstance] : seen) {
            // Two plain objects may share a name; the clash counts as soon as one of the pair is
            // an instance, in either order.
            if (other == name && (instance || otherInstance)) {
                throw ctx.Error(ptr + "/" + std::to_string(i),
                                "two objects here are named \"" + name +
                                    "\"; a template instance needs a name of its own, or its references would reach "
                                    "into the other");
            }
        }
        seen.emplace_back(name, instance);
    }
}

}  // namespace

nlohmann::json SceneLoader::ReadJsonFile(const std::string& path, const std::string& file) {
    std::string text;
    std::string problem;
    if (!ReadWholeFile(path, text, problem)) throw DataError(file, "", problem);
    return ParseJson(text, file);
}

bool SceneLoader::ReadWholeFile(const std::string& path, std::string& text, std::string& problem) {
    // zlib reads a gzip-compressed file and a plain one alike: the installed
    // scenes are compressed, the checked-in ones are not.
    errno = 0;
    // The deleter closes the file on each return path below.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> in(gzopen(path.c_str(), "rb"), gzclose);
    if (in == nullptr) {
        // gzopen can also fail for lack of memory without setting errno. Since errno was cleared
        // beforehand, zero here means that case and is reported as ENOMEM.
        problem = "cannot open " + path + ": " + std::strerror(errno != 0 ? errno : ENOMEM);
        return false;
    }
    // Earlier content is dropped, but after a failed read the string may hold the part read so
    // far; callers must go by the return value.
    text.clear();
    char buffer[1 << 16];
    int got = 0;
    while ((got = gzread(in.get(), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    // A folder opens, and then fails at the first read; a cut-off compressed
    // file reads up to where it ends, and leaves its error for gzerror.
    int code = Z_OK;
    const char* message = gzerror(in.get(), &code);
    if (got < 0 || code != Z_OK) {
        // Z_ERRNO means that the system call failed and errno has the reason; other codes are
        // described by zlib's own message.
        std::string reason = code == Z_ERRNO ? std::strerror(errno) : message;
        if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);  // zlib names the file itself
        problem = "cannot read " + path + ": " + reason;
        return false;
    }
    return true;
}

nlohmann::json SceneLoader::ParseJson(const std::string& text, const std::string& file) {
    nlohmann::json document;
    DepthLimitedBuilder builder(document);
    if (!nlohmann::json::sax_parse(text, &builder)) {
        // The builder has recorded the problem by now, whether it was a syntax error or too deep a
        // nesting, so the parser's false is all that is needed.
        throw DataError(file, builder.ProblemPointer(), builder.Problem());
    }
    return document;
}

std::vector<std::unique_ptr<SceneObject>> SceneLoader::BuildScene(World& world, const nlohmann::json& data,
                                                                  const std::string& file) {
    LoadContext ctx(world, file);
    if (!data.is_object()) throw DataError(file, "", "a scene file holds an object, found " + JsonKindName(data));
    for (const auto& [key, value] : data.items()) {
        if (key != "objects") throw ctx.Error("/" + PointerSegment(key), "unknown field \"" + key + "\" of a scene");
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    // A scene without "objects" is valid and simply empty.
    if (!data.contains("objects")) return roots;
    const auto& objects = data.at("objects");
    if (!objects.is_array()) throw ctx.Error("/objects", Expected("an array of objects", objects));
    CheckInstanceNames(world, objects, ctx, "/objects");
    std::vector<SceneObject*> raw;
    for (size_t i = 0; i < objects.size(); ++i) {
        roots.push_back(BuildObject(world, objects[i], ctx, "/objects/" + std::to_string(i), "", 1));
        // Moving the unique_ptrs when roots grows does not move the objects, so these pointers
        // stay good for SetRoots.
        raw.push_back(roots.back().get());
    }
    // References are looked up from the roots, so SetRoots has to come before RunFixups, and both
    // after the last BuildObject.
    ctx.SetRoots(raw);
    ctx.RunFixups();
    return roots;
}

std::unique_ptr<SceneObject> SceneLoader::BuildTemplate(World& world, const nlohmann::json& data,
                                                        const std::string& file) {
    LoadContext ctx(world, file);
    // The template's root is the top of its document, so both its JSON pointer and its parent path
    // are empty.
    auto root = BuildObject(world, data, ctx, "", "", 1);
    ctx.SetRoots({root.get()});
    ctx.RunFixups();
    return root;
}

nlohmann::json SceneLoader::ExpandInstance(World& world, const nlohmann::json& data, LoadContext& ctx,
                                           const std::string& ptr, const std::string& parentPath) {
    std::string name;
    FieldCodec<std::string>::Read(data.at("template"), name, ctx, ptr + "/template");
    if (!IsSafeName(name)) throw ctx.Error(ptr + "/template", "a template name has only letters, digits, _ and -");
    if (!ctx.AssetExists("templates/" + name + ".json")) {
        throw ctx.Error(ptr + "/template", "no template \"" + name + "\" (templates/" + name + ".json)");
    }
    nlohmann::json expanded;
    try {
        // This is the instance's own document, so the rebasing and merging below do not carry over
        // to other instances of the template.
        expanded = world.TemplateData(name);
    } catch (const DataError& e) {
        // Reported at the entry that asked for the template, with the template's own message,
        // including its place, appended.
        throw ctx.Error(ptr + "/template", std::string("the template does not load: ") + e.what());
    }
    if (!expanded.is_object() || !expanded.contains("name") || !expanded.at("name").is_string()) {
        throw ctx.Error(ptr + "/template", "templates/" + name + ".json does not hold a named object");
    }
    // Has to run before the merge. Afterwards an entry's component 0 may have been folded into the
    // template's component 3, and an error would point to an index that the file does not have.
    CheckOverrides(world, data, ctx, ptr);
    std::string rootName = expanded.at("name").get<std::string>();
    std::string instanceName = rootName;
    if (data.contains("name")) FieldCodec<std::string>::Read(data.at("name"), instanceName, ctx, ptr + "/name");
    // Must come before MergeObject: at this point the document holds just the template's
    // references. Those in the entry are already paths of the file, and rebasing them too would
    // redirect any that happen to start with the template root's name.
    RebaseReferences(expanded, rootName, parentPath.empty() ? instanceName : parentPath + "/" + instanceName);
    MergeObject(expanded, data);
    return expanded;
}

void SceneLoader::CheckOverrides(World& world, const nlohmann::json& entry, LoadContext& ctx, const std::string& ptr) {
    for (const auto& [key, value] : entry.items()) {
        if (!IsObjectKey(key)) {
            throw ctx.Error(ptr + "/" + PointerSegment(key), "unknown field \"" + key + "\" of an object");
        }
    }
    if (entry.contains("components")) {
        const auto& components = entry.at("components");
        if (!components.is_array()) throw ctx.Error(ptr + "/components", Expected("an array", components));
        for (size_t i = 0; i < components.size(); ++i) {
            // Read into a throw-away object whose references are never resolved:
            // this reports wrong types, fields and values at the entry's own place.
            LoadContext scratch(world, ctx.File());
            SceneObject probe(world, "probe");
            BuildComponent(probe, components[i], scratch, ptr + "/components/" + std::to_string(i));
        }
    }
    if (entry.contains("children")) {
        const auto& children = entry.at("children");
        if (!children.is_array()) throw ctx.Error(ptr + "/children", Expected("an array", children));
        for (size_t i = 0; i < children.size(); ++i) {
            const auto& child = children[i];
            std::string childPtr = ptr + "/children/" + std::to_string(i);
            if (!child.is_object()) throw ctx.Error(childPtr, Expected("an object", child));
            // A child that is itself an instance is skipped here; its entry is checked when
            // BuildObject expands it.
            if (!child.contains("template")) CheckOverrides(world, child, ctx, childPtr);
        }
    }
}

std::unique_ptr<SceneObject> SceneLoader::BuildObject(World& world, const nlohmann::json& source, LoadContext& ctx,
                                                      const std::string& ptr, const std::string& parentPath, int depth,
                                                      int templateDepth) {
    if (!source.is_object()) throw ctx.Error(ptr, Expected("an object", source));
    if (depth > MAX_OBJECT_DEPTH) {
        throw ctx.Error(ptr, "objects nested more than " + std::to_string(MAX_OBJECT_DEPTH) + " deep");
    }
    // The count is shared by the whole load through ctx, so objects from templates add to it.
    // Object number 50000 is still accepted, the next one is not.
    if (ctx.CountObject() > MAX_OBJECTS_PER_LOAD) {
        throw ctx.Error(ptr, "more than " + std::to_string(MAX_OBJECTS_PER_LOAD) +
                                 " objects in one load (do templates instance each other many times over?)");
    }
    for (const auto& [key, value] : source.items()) {
        if (!IsObjectKey(key)) {
            throw ctx.Error(ptr + "/" + PointerSegment(key), "unknown field \"" + key + "\" of an object");
        }
    }
    nlohmann::json expanded;
    const nlohmann::json* dataPtr = &source;
    // Expands until no "template" key is left; the ninth expansion throws. templateDepth is passed
    // by value to the children, so it counts expansions along one branch from the root: ten
    // sibling instances are fine, while a template that contains itself gains one per level and
    // hits the limit.
    while (dataPtr->contains("template")) {
        if (++templateDepth > MAX_TEMPLATE_DEPTH) {
            throw ctx.Error(ptr + "/template", "templates nested more than " + std::to_string(MAX_TEMPLATE_DEPTH) +
                                                   " deep (does a template contain itself?)");
        }
        // A template whose root is itself an instance keeps a "template" key and expands again.
        nlohmann::json next = ExpandInstance(world, *dataPtr, ctx, ptr, parentPath);
        expanded = std::move(next);
        dataPtr = &expanded;
    }
    const nlohmann::json& data = *dataPtr;
    if (!data.contains("name")) throw ctx.Error(ptr, "an object needs a \"name\"");
    std::string name;
    FieldCodec<std::string>::Read(data.at("name"), name, ctx, ptr + "/name");
    // Reference paths are split at slashes, so a name containing one could not be addressed.
    if (name.empty() || name.find('/') != std::string::npos) {
        throw ctx.Error(ptr + "/name", "an object name is not empty and has no '/'");
    }
    auto object = std::make_unique<SceneObject>(world, name);
    if (data.contains("tag")) {
        std::string tag;
        FieldCodec<std::string>::Read(data.at("tag"), tag, ctx, ptr + "/tag");
        object->SetTag(tag);
    }
    // Written to the field directly, because SetActive would refresh the hierarchy and could run
    // hooks on an unfinished object. Keys that are absent leave the object's defaults alone.
    if (data.contains("active")) FieldCodec<bool>::Read(data.at("active"), object->activeSelf, ctx, ptr + "/active");
    if (data.contains("position")) {
        FieldCodec<Vec3>::Read(data.at("position"), object->localPosition, ctx, ptr + "/position");
    }
    if (data.contains("rotation")) {
        FieldCodec<float>::Read(data.at("rotation"), object->localRotation, ctx, ptr + "/rotation");
    }
    if (data.contains("scale")) FieldCodec<Vec3>::Read(data.at("scale"), object->localScale, ctx, ptr + "/scale");

    if (data.contains("components")) {
        const auto& components = data.at("components");
        if (!components.is_array()) throw ctx.Error(ptr + "/components", Expected("an array", components));
        for (size_t i = 0; i < components.size(); ++i) {
            BuildComponent(*object, components[i], ctx, ptr + "/components/" + std::to_string(i));
        }
    }
    if (data.contains("children")) {
        const auto& children = data.at("children");
        if (!children.is_array()) throw ctx.Error(ptr + "/children", Expected("an array", children));
        CheckInstanceNames(world, children, ctx, ptr + "/children");
        for (size_t i = 0; i < children.size(); ++i) {
            // The child's parent path uses the name after merging, so an instance renamed by its
            // entry passes the new name down. Below "Card2" in "Canvas" it is "Canvas/Card2",
            // matching what RebaseReferences wrote.
            auto child = BuildObject(world, children[i], ctx, ptr + "/children/" + std::to_string(i),
                                     parentPath.empty() ? name : parentPath + "/" + name, depth + 1, templateDepth);
            // Linked by hand instead of through SetParent, which expects an installed tree and
            // would refresh activation.
            child->parent = object.get();
            object->children.push_back(std::move(child));
        }
    }
    return object;
}

void SceneLoader::BuildComponent(SceneObject& object, const nlohmann::json& data, LoadContext& ctx,
                                 const std::string& ptr) {
    if (!data.is_object()) throw ctx.Error(ptr, Expected("an object", data));
    if (!data.contains("type")) throw ctx.Error(ptr, "a component needs a \"type\"");
    std::string typeName;
    FieldCodec<std::string>::Read(data.at("type"), typeName, ctx, ptr + "/type");
    // The registry maps the authored type name to a factory and its field readers, so a component
    // type must be registered before a file can use it.
    const ComponentType* type = ctx.GetWorld().Registry().Find(typeName);
    if (type == nullptr) throw ctx.Error(ptr + "/type", "unknown component type \"" + typeName + "\"");

    std::unique_ptr<Component> component = type->Create();
    // The json type keeps its members sorted by key, so fields are read in that order and not as
    // written in the file; a reader must not count on another field having been set first. Fields
    // left out keep the values that Create gave them.
    for (const auto& [key, value] : data.items()) {
        if (key == "type") continue;
        std::string fieldPtr = ptr + "/" + PointerSegment(key);
        if (key == "enabled") {
            FieldCodec<bool>::Read(value, component->enabled, ctx, fieldPtr);
            continue;
        }
        const ComponentType::FieldReader* reader = type->FindField(key);
        if (reader == nullptr) {
            throw ctx.Error(fieldPtr, "unknown field \"" + key + "\" of " + typeName + " (its fields: enabled, " +
                                          KeyList(type->FieldNames()) + ")");
        }
        (*reader)(*component, value, ctx, fieldPtr);
    }
    // Not Attach: no hook may run before the whole file is built.
    component->object = &object;
    object.components.push_back(std::move(component));
}

}  // namespace engine
