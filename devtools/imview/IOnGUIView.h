#pragma once
// A node of an immediate-mode view tree: drawn every time its owner draws.
#include <memory>

class IOnGUIView {
public:
    virtual ~IOnGUIView() = default;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void AddChild(const std::shared_ptr<IOnGUIView>& child) = 0;
    virtual void RemoveChild(const std::shared_ptr<IOnGUIView>& child) = 0;
    virtual void OnGUI() = 0;
    virtual void End() = 0;
};
