// Game objects: activation, components, named messages and finds.
// Messages iterate over a snapshot, so handlers may add components or objects safely.
#include "engine/runtime/GameObject.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"

namespace engine {

// Runs component callbacks as objects turn on and off, gain components or change scene, and routes
// messages and finds through the tree. Each object caches activeInHierarchy_, its own flag
// combined with its parent's state, and RefreshActive carries a change down to the children. Awake
// and enable callbacks wait for a live scene: in a dormant one, objects only gather components and
// flags, and MoveToScene calls WakeTree once the tree reaches a running scene. The message methods
// differ in which objects they visit, while Deliver does the work on each.
GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() {
    // Counted before the components go, so a mirror holding raw pointers into a watched object
    // learns that they are stale.
    WatchedChanged();
    // Components go first: their destructors may still look at the object.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    World::CallbackScope callbacks(*this);
    activeSelf_ = value;
    Transform* p = transform_.parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Stopping here is enough for the subtree, because children depend on this object only through
    // this value. Turning on a child under an inactive parent gives false && true = false, so
    // nothing runs until the parent turns on and refreshes it.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks, so they read the new state and a nested SetActive compares against
    // it.
    activeInHierarchy_ = now;
    WatchedChanged();
    const bool live = scene_ && scene_->isLive();
    // Parents first, each component in order; indices because callbacks may add components.
    for (size_t i = 0; live && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            lifecycle::Awaken(c);
            if (!activeInHierarchy_) return;  // Awake turned the object off again
            lifecycle::Enable(c);
        } else {
            lifecycle::Disable(c);
        }
    }
    auto kids = transform_.children_;
    // Passes the member, not the local result, because the last component's enable callback may
    // have turned the object off again.
    for (GameObject* k : kids) k->RefreshActive(activeInHierarchy_);
}

void GameObject::WakeTree() {
    if (!activeInHierarchy_ || !scene_ || !scene_->isLive()) return;
    World::CallbackScope callbacks(*this);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        lifecycle::Awaken(c);
        if (!activeInHierarchy_) return;
        lifecycle::Enable(c);
    }
    // Copied because a callback may add or move children while the loop runs.
    auto kids = transform_.children_;
    for (GameObject* k : kids) k->WakeTree();
}

void GameObject::MoveToScene(Scene& target) {
    if (scene_ == &target) return;
    Scene* from = scene_;
    const bool wasLive = from && from->isLive();
    std::vector<GameObject*> tree{this};
    // The list grows as it is read, hence the index. Parents land before their children.
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* k : tree[i]->transform_.children_) tree.push_back(k);
    // Disabling happens while the objects still belong to the running scene. Between two live
    // scenes neither this nor the wake below runs, so the components notice nothing.
    if (wasLive && !target.isLive()) {
        for (GameObject* g : tree)
            for (auto& c : g->components_) lifecycle::Disable(*c);
    }
    for (GameObject* g : tree) {
        // Ownership passes from the old scene to the target here, and the object's address stays
        // the same, so pointers and handles to it hold.
        std::unique_ptr<GameObject> owned = from ? from->Release(g) : nullptr;
        g->scene_ = &target;
        if (owned) target.Adopt(std::move(owned));
    }
    // Waits until the whole tree has moved, so an Awake that looks at a child or parent finds it
    // in the target scene too.
    if (!wasLive && target.isLive()) WakeTree();
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    WatchedChanged();
    // On an inactive object or in a dormant scene the component stays asleep until RefreshActive
    // or WakeTree reaches it. Template copying relies on this to fill in fields before Awake.
    if (activeInHierarchy_ && scene_ && scene_->isLive()) {
        World::CallbackScope callbacks(*this);
        lifecycle::Awaken(*raw);
        lifecycle::Enable(*raw);
    }
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        LogError("cannot add '{}' to '{}': the type is abstract", type.name, name_);
        return nullptr;
    }
    return Attach(type.create());
}

Component* GameObject::FindComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::FindComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // An inactive object hides its whole subtree, since its descendants are inactive too.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = FindComponent(type)) return c;
    for (GameObject* k : transform_.children_)
        if (Component* c = k->FindComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// Starts at this object and ignores active state, unlike the search through children.
Component* GameObject::FindComponentInParent(const TypeInfo& type) const {
    for (const GameObject* g = this; g; g = g->transform_.parent_)
        if (Component* c = g->FindComponent(type)) return c;
    return nullptr;
}

void GameObject::CollectComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                             std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (c->type().IsA(type)) out.push_back(c.get());
    for (GameObject* k : transform_.children_) k->CollectComponentsInChildren(type, includeInactive, out);
}

// ---- messages ----

bool GameObject::Deliver(MessageId message, const Arg& arg, bool& mismatch) {
    if (!activeInHierarchy_ || !scene_ || !scene_->isLive()) return false;
    bool received = false;
    const ArgKind given = KindOf(arg);
    // The count is taken first, so components added by a handler miss this message. The second
    // bound covers a list that shrinks meanwhile.
    for (size_t i = 0, n = components_.size(); i < n && i < components_.size(); ++i) {
        Component& c = *components_[i];
        const OpInfo* op = c.type().FindOp(message);
        if (!op) continue;
        // An int is accepted where a float is expected, but a float sent to an int operation is a
        // mismatch.
        if (op->arg != given && !(op->arg == ArgKind::Float && given == ArgKind::Int)) {
            LogError("message '{}' to '{}' ({}): expects {} argument, got {}", message.name(), name_,
                     c.type().name, ArgKindName(op->arg), ArgKindName(given));
            // Tells the caller that a handler exists but was refused, which keeps a second "no
            // receiver" error out of the log.
            mismatch = true;
            continue;
        }
        op->invoke(*op, c, arg);
        received = true;
    }
    return received;
}

void GameObject::ReportNoReceiver(MessageId message) const {
    LogError("message '{}' to '{}' has no receiver", message.name(), name_);
}

bool GameObject::SendMessage(MessageId message, const Arg& arg, SendMessageOptions options) {
    bool mismatch = false;
    bool received = Deliver(message, arg, mismatch);
    if (!received && !mismatch && options == SendMessageOptions::RequireReceiver) ReportNoReceiver(message);
    return received;
}

bool GameObject::SendMessage(std::string_view message, const Arg& arg, SendMessageOptions options) {
    MessageId id = MessageId::Lookup(message);
    // Without a valid id there is nothing to deliver, so the error is written here from the raw
    // text.
    if (!id.valid()) {
        if (options == SendMessageOptions::RequireReceiver)
            LogError("message '{}' to '{}' has no receiver", message, name_);
        return false;
    }
    return SendMessage(id, arg, options);
}

bool GameObject::SendMessageUpwards(MessageId message, const Arg& arg, SendMessageOptions options) {
    bool received = false, mismatch = false;
    Handle<GameObject> cur(this);
    while (GameObject* g = cur.Get()) {
        // Deliver stands first because || would skip it once an earlier object had received the
        // message.
        received = g->Deliver(message, arg, mismatch) || received;
        // The parent is read after delivery, so if a handler moves the object, the message climbs
        // the new chain.
        Transform* p = g->transform_.parent();
        cur = p ? &p->gameObject() : nullptr;
    }
    if (!received && !mismatch && options == SendMessageOptions::RequireReceiver) ReportNoReceiver(message);
    return received;
}

bool GameObject::BroadcastMessage(MessageId message, const Arg& arg, SendMessageOptions options) {
    bool received = false, mismatch = false;
    std::vector<Handle<GameObject>> tree{this};
    for (size_t i = 0; i < tree.size(); ++i) {
        GameObject* g = tree[i].Get();
        // An object destroyed by an earlier handler is skipped, and its children are not queued
        // through it.
        if (!g) continue;
        received = g->Deliver(message, arg, mismatch) || received;
        // Queued after delivery, level by level, so children added by this object's handler also
        // get the message.
        for (GameObject* k : g->transform_.children_) tree.emplace_back(k);
    }
    if (!received && !mismatch && options == SendMessageOptions::RequireReceiver) ReportNoReceiver(message);
    return received;
}

// ---- finds ----

namespace {
template <class Pred>
GameObject* FindFirst(Pred pred) {
    World& w = World::Get();
    // The active scene is searched first, so its match wins over one in the persistent scene.
    for (Scene* s : {&w.ActiveScene(), &w.PersistentScene()})
        for (GameObject* g : s->AllObjects())
            if (g->activeInHierarchy() && pred(*g)) return g;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([&](const GameObject& g) { return g.name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](const GameObject& g) { return g.tag() == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World& w = World::Get();
    for (Scene* s : {&w.ActiveScene(), &w.PersistentScene()})
        for (GameObject* g : s->AllObjects())
            if (g->activeInHierarchy() && g->tag() == tag) out.push_back(g);
    return out;
}

void GameObject::DontDestroyOnLoad() {
    GameObject& r = transform_.root().gameObject();
    // Only roots are moved, which keeps parent and child in the same scene. A repeated call
    // returns early in MoveToScene.
    r.MoveToScene(World::Get().PersistentScene());
}

}  // namespace engine
