/*
 * Sets local transform values through any component and returns that component for chaining; a
 * null component passes through untouched.
 */
#pragma once
#include "engine/core/object/Transform.h"

class TransformExtension {
public:
    template <class T>
    static T* LocalPositionIdentity(T* component) {
        // The empty braces stand for a zero vector.
        if (component) component->transform()->SetLocalPosition({});
        return component;
    }
    template <class T>
    static T* LocalScaleIdentity(T* component) {
        if (component) component->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        return component;
    }
    template <class T>
    static T* LocalPositionY(T* component, float y) {
        // Reads the whole position, changes one axis and writes it back, so x and z are kept: (3,
        // 5, 1) with y = 8 becomes (3, 8, 1).
        if (!component) return component;
        engine::Transform* transform = component->transform();
        engine::Vector3 position = transform->localPosition();
        position.y = y;
        transform->SetLocalPosition(position);
        return component;
    }
    // Re-parents keeping the local values.
    template <class T>
    static T* Parent(T* component, engine::Transform* parent) {
        if (component) component->transform()->SetParent(parent, false);
        return component;
    }
};
