#pragma once
// Position, rotation and scale of a game object relative to its parent, and
// the hierarchy seen from the object: parent, children in sibling order,
// lookups by name and path. Every game object has exactly one, first among
// its components; RectTransform derives from it and takes its place on UI
// objects, reacting to hierarchy changes through the virtual hooks.
#include <string_view>

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/object/Component.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform&) = default;

    // Hierarchy.
    Transform* parent() const;
    Transform* root() const;
    // Re-parents the object (null: a root of its scene). With worldPositionStays
    // the object keeps its world position, rotation and scale; otherwise its
    // local values. Refused, with an error, when parent is this object or one
    // of its descendants, or while this object is being destroyed.
    virtual void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    // Null when index is out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    virtual void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A direct child by name, or a path of names separated by '/'
    // ("Merchant/Pop/popbg"); inactive objects are found too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion localRotation() const { return localRotation_; }
    virtual void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation.Normalized(); }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    virtual void SetLocalScale(Vector3 scale) { localScale_ = scale; }

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return worldToLocalMatrix().MultiplyPoint(point); }
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return rotation().Inverse() * direction; }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }

    // Fields "localPosition", "localEulerAngles" (or "localRotation" as x, y, z, w) and "localScale".
    void Deserialize(const ComponentFields& fields) override;

protected:
    // Called after this object moved to another parent (or to the root).
    virtual void OnParentChanged() {}
    // Called after this object's place among its siblings changed.
    virtual void OnSiblingIndexChanged() {}
    bool CanBeDisabled() const override { return false; }

private:
    friend class GameObject;
    friend class LifeCycle;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
