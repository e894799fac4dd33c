// Position, rotation and scale of a game object, and its place in the hierarchy.
// Local values are stored; world values are composed through the parents when first asked for
// after a change and kept until the next change of this transform or one above it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // ---- local ----
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkWorldDirty();
    }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkWorldDirty();
    }

    // ---- world ----
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    // The world scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vec3 lossyScale() const;
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    // Rises every time this transform's world values may have changed (its own change or one
    // above it), so a service that mirrors it (physics) can skip what did not move.
    std::uint32_t worldVersion() const { return worldVersion_; }
    // Rises whenever any transform changes, so such a service can tell that nothing moved at all.
    static std::uint32_t anyChange() { return anyChange_; }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    void setForward(const Vec3& f);

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Turns forward toward the target, keeping up as close to `worldUp` as possible.
    void LookAt(const Vec3& target, const Vec3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vec3& worldUp = math::kUp) {
        LookAt(target.position(), worldUp);
    }

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    // ---- hierarchy ----
    Transform* parent() const;
    // Keeps the world position, rotation and scale unless told otherwise.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when the index is out of range.
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void DetachChildren();
    const std::vector<GameObject*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class World;
    friend class TemplateCopier;
    // This transform's world values and every descendant's are stale. A clean transform always
    // has a clean parent, so a transform found dirty already has a dirty subtree: the walk
    // stops there, and a moving object pays for its subtree once per read, not per change.
    void MarkWorldDirty();
    void UpdateWorld() const;

    GameObject& owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool worldDirty_ = true;
    std::uint32_t worldVersion_ = 0;
    static inline std::uint32_t anyChange_ = 0;
};

}  // namespace engine
