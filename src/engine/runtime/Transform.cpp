// Transform composition and hierarchy edits.
// Re-parenting keeps world values by default and refreshes the subtree's active state.
#include "engine/runtime/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"

namespace engine {

// Derives world values from local position, rotation and scale through the parent chain.
// MarkWorldDirty flags a subtree after a change, and the cached world matrix and rotation are
// rebuilt on the next read, parents first. World-space setters convert into the parent's space and
// end in the local ones. SetParent must keep the hierarchy free of cycles, because the walks up
// and down it have no other limit.
void Transform::setLocalRotation(const Quat& q) {
    float len = glm::length(q);
    // A tiny or non-finite length gives identity (w comes first) instead of a division; a length
    // of 2 is scaled back to 1.
    localRotation_ = (len > 1e-8f && std::isfinite(len)) ? q / len : Quat(1, 0, 0, 0);
    MarkWorldDirty();
}

Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) {
    localRotation_ = math::Euler(d);
    MarkWorldDirty();
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

void Transform::MarkWorldDirty() {
    ++anyChange_;
    ++worldVersion_;
    // A clean transform has only clean ancestors, since UpdateWorld refreshes the parent first.
    // Below a dirty one everything is therefore dirty already, and the walk can stop.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (GameObject* child : children_) child->transform().MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    // T * R * S written out: the same numbers as the three products (the translation and
    // scale factors meet only zeros and ones), without two matrix products per level.
    Mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1.0f);
    if (parent_) {
        const Transform& p = parent_->transform();
        world_ = p.localToWorldMatrix() * m;
        // Reads the parent's cached rotation directly, which is current only because
        // localToWorldMatrix() has just refreshed it.
        worldRotation_ = p.worldRotation_ * localRotation_;
    } else {
        world_ = m;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) UpdateWorld();
    return world_;
}

Quat Transform::rotation() const {
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    if (parent_) {
        // Cancels the parent's world rotation: under a parent yawed 90 degrees, a world yaw of 120
        // is stored as a local 30.
        setLocalRotation(glm::inverse(parent_->transform().rotation()) * q);
    } else {
        setLocalRotation(q);
    }
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::setEulerAngles(const Vec3& d) { setRotation(math::Euler(d)); }

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transform().TransformPoint(localPosition_);
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->transform().InverseTransformPoint(p) : p);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies per axis and ignores rotation, so the result is only approximate when a rotated
    // child sits under an unevenly scaled parent.
    for (GameObject* p = parent_; p; p = p->transform().parent_) s *= p->transform().localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

void Transform::setForward(const Vec3& f) { setRotation(math::LookRotation(f, math::kUp)); }

void Transform::Translate(const Vec3& d, Space space) {
    if (space == Space::Self) {
        setPosition(position() + rotation() * d);
    } else {
        setPosition(position() + d);
    }
}

void Transform::Rotate(const Vec3& euler, Space space) {
    Quat r = math::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    float len = glm::length(axis);
    if (len < 1e-8f) return;
    Quat r = glm::angleAxis(degrees * math::kDeg2Rad, axis / len);
    // Swings the offset from the pivot: with the pivot at the origin, (1,0,0) turned 90 degrees
    // about +Y lands on (0,0,-1).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(math::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == parent_) return;
    // Starts at the new parent itself, so parenting to oneself is refused too.
    for (Transform* t = newParent; t; t = t->parent()) {
        if (t == this) {
            LogError("'{}' cannot become a child of its own descendant '{}'", owner_.name(), np->name());
            return;
        }
    }
    // Taken before relinking, because all three are computed through parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    owner_.WatchedChanged();
    if (parent_) parent_->WatchedChanged();
    if (np) np->WatchedChanged();
    if (parent_) std::erase(parent_->transform().children_, &owner_);
    parent_ = np;
    if (np) np->transform().children_.push_back(&owner_);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = np ? np->transform().lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local 3; a parent axis near zero leaves
        // the value undivided.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    // Needed even when local values are kept, since the new parent alone changes the world matrix.
    MarkWorldDirty();
    // Crossing into another scene: leave a running scene before the active
    // state changes, enter one after, so callbacks only run where they belong.
    Scene* target = np ? np->scene() : nullptr;
    // Detaching to no parent gives no target, so the object stays in its current scene.
    bool crossing = target && target != owner_.scene();
    if (crossing && owner_.scene() && owner_.scene()->isLive() && !target->isLive()) {
        owner_.MoveToScene(*target);
        crossing = false;
    }
    owner_.RefreshActive(np ? np->activeInHierarchy() : true);
    if (crossing) owner_.MoveToScene(*target);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = &t->parent_->transform();
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[static_cast<size_t>(index)]->transform();
}

// Descends one direct child per name, taking the first match without backtracking to a later
// namesake; an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* c : cur->children_) {
            if (c->name() == part) {
                next = &c->transform();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        // Without this stop, npos + 1 would wrap to 0, remove nothing, and seek the same name one
        // level deeper.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->transform().children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    parent_->WatchedChanged();
    auto& sib = parent_->transform().children_;
    std::erase(sib, &owner_);
    // The index counts the siblings left after the removal: in A, B, C, moving A to 1 gives B, A,
    // C, and 2 or more puts it last.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, &owner_);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->transform().children_.size()));
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases each child from children_.
    auto kids = children_;
    for (GameObject* c : kids) c->transform().SetParent(nullptr, true);
}

}  // namespace engine
