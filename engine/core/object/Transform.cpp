/*
 * Answers hierarchy and world-space queries by walking up through the owning GameObject, and
 * re-parents by moving ownership of that object between sibling lists. Only local values are
 * stored here; world values are recomputed from the parent chain on each call, so a read costs
 * more the deeper the object sits, and nothing needs invalidating when an ancestor moves.
 * SetParent therefore samples world values before detaching, writes local ones back after
 * attaching, and runs notifications last.
 */
#include "engine/core/object/Transform.h"

#include <algorithm>

#include "engine/base/LogSink.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/LifeCycle.h"
#include "engine/core/scene/Scene.h"

namespace engine {
Transform* Transform::parent() const {
    GameObject* object = gameObject();
    return (object && object->parent()) ? object->parent()->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* current = this;
    while (Transform* up = current->parent()) current = up;
    return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* object = gameObject();
    if (!object) return;
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    // Asking for the current parent ends here, before any callback runs. A null target matches any
    // object that is already a root.
    if (target == object->parent()) return;
    if (object->destroying_) {
        // Its ending has run; moved out of the dying tree it would live on as a shell.
        LogSink::Write(LogSeverity::Error, "Cannot move " + object->name() + " while it is being destroyed");
        return;
    }
    // IsChildOf also walks up from newParent, so it catches descendants at any depth. A cycle
    // would leave the object owned by its own subtree and make every parent walk endless.
    if (target && (target == object || newParent->IsChildOf(this))) {
        LogSink::Write(LogSeverity::Error, "Cannot make " + object->name() + " a child of itself or its descendant");
        return;
    }
    if (target && target->IsTemplate() != object->IsTemplate()) {
        LogSink::Write(LogSeverity::Error,
                       "Cannot mix a template and a placed object in one hierarchy: " + object->name());
        return;
    }
    if (!target && !object->scene()) {
        LogSink::Write(LogSeverity::Error, "A template part cannot become a root: " + object->name());
        return;
    }
    // Read before Detach, because afterwards the parent chain that defines these values is no
    // longer the old one.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* oldParent = object->parent();
    Scene* scene = object->scene();
    // From here until the attach below, this local holds the ownership of the object, so no path
    // in between may drop it.
    std::unique_ptr<GameObject> owned = LifeCycle::Detach(*object);
    if (!owned) return;
    if (target) {
        LifeCycle::AttachToParent(std::move(owned), *target);
    } else {
        LifeCycle::AttachToScene(std::move(owned), *scene);
    }
    if (worldPositionStays) {
        Transform* up = parent();
        if (up) {
            SetLocalPosition(up->InverseTransformPoint(worldPosition));
            // World rotation is parent rotation times local rotation, so the parent's inverse goes
            // on the left.
            SetLocalRotation(up->rotation().Inverse() * worldRotation);
            const Vector3 parentScale = up->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. Under a parent scale
            // of 0 it stays 6 instead of becoming infinite.
            auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
            SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                           divide(worldScale.z, parentScale.z)});
        } else {
            SetLocalPosition(worldPosition);
            SetLocalRotation(worldRotation);
            SetLocalScale(worldScale);
        }
    }
    // The callbacks may destroy the object and this transform with it, so only locals are used
    // from here on, and the guard decides whether to continue.
    const Ref<GameObject> guard(object);
    LifeCycle::NotifyParentChanged(*object, oldParent, target);
    if (guard) LifeCycle::ApplyHierarchyChange(*object);
}

int Transform::childCount() const {
    GameObject* object = gameObject();
    return object ? static_cast<int>(object->childCount()) : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* object = gameObject();
    // Negative values are rejected before the cast, which would turn -1 into a huge unsigned
    // index.
    if (!object || index < 0) return nullptr;
    GameObject* child = object->child(static_cast<std::size_t>(index));
    return child ? child->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject* object = gameObject();
    if (!object) return 0;
    auto* siblings = LifeCycle::Siblings(*object);
    // Zero is also the answer when there is no sibling list, so it does not prove that the object
    // stands first.
    if (!siblings) return 0;
    for (std::size_t i = 0; i < siblings->size(); ++i) {
        if ((*siblings)[i].get() == object) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* object = gameObject();
    if (!object) return;
    auto* siblings = LifeCycle::Siblings(*object);
    if (!siblings || siblings->empty()) return;
    const int current = GetSiblingIndex();
    const int target = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (current == target) return;
    auto begin = siblings->begin();
    // Rotating shifts only the span between both places and keeps the others in order. In A B C D,
    // moving D to 1 gives A D B C, and moving A to 2 gives B C A D.
    if (target < current) {
        std::rotate(begin + target, begin + current, begin + current + 1);
    } else {
        std::rotate(begin + current, begin + current + 1, begin + target + 1);
    }
    OnSiblingIndexChanged();
}

// Relies on SetSiblingIndex clamping the oversized index to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "a//b" and "/a/b" both mean "a/b", and an empty path
        // returns this transform.
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (int i = 0; i < current->childCount(); ++i) {
            Transform* child = current->GetChild(i);
            if (child && child->name() == segment) {
                next = child;
                // The first match in sibling order wins and is not reconsidered: if it lacks the
                // next segment, the search fails even when a later namesake has it.
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* current = this; current; current = current->parent()) {
        if (current == ancestor) return true;
    }
    return false;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* up = parent();
    return up ? up->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* up = parent();
    SetLocalPosition(up ? up->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* up = parent();
    SetLocalRotation(up ? up->rotation().Inverse() * worldRotation : worldRotation);
}

Vector3 Transform::lossyScale() const {
    // Axes are multiplied one by one without regard to rotation: a parent (2, 1, 1) and a local
    // (1, 3, 1) give (2, 3, 1).
    const Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), localScale_) : localScale_;
}

// Absent position, rotation or scale fields keep their current values, and localRotation wins when
// both rotation fields exist. Going through the virtual setters lets derived transforms react.
void Transform::Deserialize(const ComponentFields& fields) {
    SetLocalPosition(fields.GetVector3("localPosition", localPosition_));
    if (fields.Has("localRotation")) {
        const Vector4 q = fields.GetVector4("localRotation", {0, 0, 0, 1});
        SetLocalRotation(Quaternion{q.x, q.y, q.z, q.w});
    } else if (fields.Has("localEulerAngles")) {
        SetLocalEulerAngles(fields.GetVector3("localEulerAngles", {}));
    }
    SetLocalScale(fields.GetVector3("localScale", localScale_));
}

}  // namespace engine
