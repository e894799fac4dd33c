// Template copies into scenes under construction.
// Every component is created first and fields are copied after, so references map to copies.
#include "engine/scene/internal/TreeCopier.h"

namespace engine::scene_detail {

GameObject* TreeCopier::Copy(const GameObject& source, Scene& target, GameObject* parent) {
    GameObject* root = CopyTree(source, target, parent);
    for (auto& [src, dst] : pairs_)
        for (const FieldInfo& f : src->type().fields) f.copy(*src, *dst, *this);
    return root;
}

GameObject* TreeCopier::CopyTree(const GameObject& src, Scene& target, GameObject* parent) {
    GameObject& g = target.CreateObject(src.name(), parent);
    g.setTag(src.tag());
    g.setLayer(src.layer());
    if (!src.activeSelf()) g.SetActive(false);
    const Transform& st = src.transform();
    g.transform().setLocalPosition(st.localPosition());
    g.transform().setLocalRotation(st.localRotation());
    g.transform().setLocalScale(st.localScale());
    objects_[&src] = &g;
    for (const auto& c : src.components()) {
        // Templates only ever hold components built from data, which all have factories.
        Component* copy = g.AddComponent(c->type());
        if (!copy) continue;
        if (!c->enabled()) copy->setEnabled(false);
        components_[c.get()] = copy;
        pairs_.emplace_back(c.get(), copy);
    }
    for (GameObject* k : st.children()) CopyTree(*k, target, &g);
    return &g;
}

GameObject* TreeCopier::MapObject(GameObject* source) const {
    auto it = objects_.find(source);
    return it == objects_.end() ? source : it->second;
}

Component* TreeCopier::MapComponent(Component* source) const {
    auto it = components_.find(source);
    return it == components_.end() ? source : it->second;
}

}  // namespace engine::scene_detail
