// JSON to scene objects.
#include "engine/scene_loader.h"

#include <fstream>
#include <sstream>

#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/load_context.h"
#include "engine/world.h"

namespace engine {

namespace {

// BuildObject rejects every key not listed here, so a misspelt optional field stops the load
// instead of being silently skipped. A new object field needs an entry here as well as its read in
// BuildObject.
const char* const OBJECT_KEYS[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : OBJECT_KEYS) {
        if (key == k) return true;
    }
    return false;
}

// The separator goes in front of each key once there is text, so "a" and "b" give "a, b" with
// nothing trailing.
std::string KeyList(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out.empty() ? "none" : out;
}

}  // namespace

nlohmann::json SceneLoader::ReadJsonFile(const std::string& path, const std::string& file) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(file, "", "cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        size_t at = what.find("parse error");
        throw DataError(file, "", "not valid JSON: " + (at == std::string::npos ? what : what.substr(at)));
    }
}

// Works in two passes: all objects are built first, then the fixups run, so a reference may name
// an object that comes later in the file. A scene without "objects" is valid and gives no roots.
// When anything throws, the roots built so far are freed with the vector.
std::vector<std::unique_ptr<SceneObject>> SceneLoader::BuildScene(World& world, const nlohmann::json& data,
                                                                  const std::string& file) {
    LoadContext ctx(world, file);
    if (!data.is_object()) throw DataError(file, "", "a scene file holds an object, found " + JsonKindName(data));
    for (const auto& [key, value] : data.items()) {
        if (key != "objects") throw ctx.Error("/" + PointerSegment(key), "unknown field \"" + key + "\" of a scene");
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!data.contains("objects")) return roots;
    const auto& objects = data.at("objects");
    if (!objects.is_array()) throw ctx.Error("/objects", Expected("an array of objects", objects));
    // Non-owning pointers for the context. They stay valid while `roots` grows, because growth
    // moves the unique_ptrs and not the objects they own.
    std::vector<SceneObject*> raw;
    for (size_t i = 0; i < objects.size(); ++i) {
        roots.push_back(BuildObject(world, objects[i], ctx, "/objects/" + std::to_string(i)));
        raw.push_back(roots.back().get());
    }
    // Reference paths start at a root, so the context needs the complete list before the fixups
    // run.
    ctx.SetRoots(std::move(raw));
    ctx.RunFixups();
    return roots;
}

// The document is itself the only root, so its JSON pointer starts empty: a bad name is reported
// at "/name", where a scene would say "/objects/0/name".
std::unique_ptr<SceneObject> SceneLoader::BuildTemplate(World& world, const nlohmann::json& data,
                                                        const std::string& file) {
    LoadContext ctx(world, file);
    auto root = BuildObject(world, data, ctx, "");
    ctx.SetRoots({root.get()});
    ctx.RunFixups();
    return root;
}

// Builds an object, then its components, then its children by recursion. `ptr` grows with the
// depth, for example "/objects/0/children/2/components/1", so an error names the exact place. An
// absent optional key leaves the value the SceneObject was constructed with.
std::unique_ptr<SceneObject> SceneLoader::BuildObject(World& world, const nlohmann::json& data, LoadContext& ctx,
                                                      const std::string& ptr) {
    if (!data.is_object()) throw ctx.Error(ptr, Expected("an object", data));
    for (const auto& [key, value] : data.items()) {
        if (!IsObjectKey(key)) {
            throw ctx.Error(ptr + "/" + PointerSegment(key), "unknown field \"" + key + "\" of an object");
        }
    }
    if (!data.contains("name")) throw ctx.Error(ptr, "an object needs a \"name\"");
    std::string name;
    FieldCodec<std::string>::Read(data.at("name"), name, ctx, ptr + "/name");
    // A '/' separates the names in a reference path, so a name containing one would be ambiguous
    // there.
    if (name.empty() || name.find('/') != std::string::npos) {
        throw ctx.Error(ptr + "/name", "an object name is not empty and has no '/'");
    }
    auto object = std::make_unique<SceneObject>(world, name);
    if (data.contains("tag")) {
        std::string tag;
        FieldCodec<std::string>::Read(data.at("tag"), tag, ctx, ptr + "/tag");
        object->SetTag(tag);
    }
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
        for (size_t i = 0; i < children.size(); ++i) {
            auto child = BuildObject(world, children[i], ctx, ptr + "/children/" + std::to_string(i));
            // This address survives the return, since only the owning pointer is moved to the
            // caller, never the object.
            child->parent = object.get();
            object->children.push_back(std::move(child));
        }
    }
    return object;
}

// Finds the type before reading any field, because the type supplies the field readers. "type" may
// therefore stand anywhere in the JSON. The json class keeps keys sorted, so fields are read in
// alphabetical order, not file order, and a reader must not rely on another field being written
// before it.
void SceneLoader::BuildComponent(SceneObject& object, const nlohmann::json& data, LoadContext& ctx,
                                 const std::string& ptr) {
    if (!data.is_object()) throw ctx.Error(ptr, Expected("an object", data));
    if (!data.contains("type")) throw ctx.Error(ptr, "a component needs a \"type\"");
    std::string typeName;
    FieldCodec<std::string>::Read(data.at("type"), typeName, ctx, ptr + "/type");
    const ComponentType* type = ctx.GetWorld().Registry().Find(typeName);
    if (type == nullptr) throw ctx.Error(ptr + "/type", "unknown component type \"" + typeName + "\"");

    // Owned locally until the end, so a reader that throws frees it and the object never holds a
    // half-read component.
    std::unique_ptr<Component> component = type->Create();
    for (const auto& [key, value] : data.items()) {
        if (key == "type") continue;
        std::string fieldPtr = ptr + "/" + PointerSegment(key);
        // Handled here for all component types, ahead of the lookup, so a type's own field called
        // "enabled" would never be reached.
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
    // Components keep the order of the file's array.
    object.components.push_back(std::move(component));
}

}  // namespace engine
