/*
 * Keeps handles to instances of a template and tells free ones by their being inactive, with no
 * separate record of use. Both filling and growing go through CreateMember, which hides each new
 * instance.
 */
#include "game/pool.h"

#include "engine/core/world.h"

void Pool::Initialize(const engine::TemplateRef& templ, int initialSize) {
    members.clear();
    if (!templ.IsSet()) return;
    members.reserve(initialSize > 0 ? static_cast<size_t>(initialSize) : 0);
    for (int i = 0; i < initialSize; ++i) CreateMember(templ);
}

engine::SceneObject* Pool::GetPooledObject(const engine::TemplateRef& templ, const IsSuitablePooledObject& isSuitable) {
    for (const auto& handle : members) {
        engine::SceneObject* member = handle.Get();
        // A member handed out stays free until the caller shows it; asking again before that can
        // return the same one.
        if (member == nullptr || member->ActiveInHierarchy()) continue;
        if (isSuitable && !isSuitable(*member)) continue;
        return member;
    }
    return CreateMember(templ);
}

engine::SceneObject* Pool::CreateMember(const engine::TemplateRef& templ) {
    if (!templ.IsSet()) return nullptr;
    engine::SceneObject* member = engine::World::Current().Instantiate(templ, parent.Get());
    if (member == nullptr) return nullptr;
    member->SetActive(false);
    members.emplace_back(member);
    return member;
}
