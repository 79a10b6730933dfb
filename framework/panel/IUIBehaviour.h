/*
 * Separates a panel's life cycle from its implementation, which UIPanel supplies on top of
 * KBehaviour; opening data travels as a shared record that may be null.
 */
#pragma once
#include <functional>

#include "engine/core/object/Transform.h"
#include "framework/panel/IUIData.h"

// What the panel manager does with a panel.
class IUIBehaviour {
public:
    virtual ~IUIBehaviour() = default;
    virtual engine::Transform* Transform() = 0;
    virtual void Init(const UIDataPtr& data) = 0;
    virtual void Show(const UIDataPtr& data, bool playTween) = 0;
    virtual void Hide() = 0;
    virtual void Close(bool destroy) = 0;
    virtual void OnClosed(std::function<void()> action) = 0;
};
