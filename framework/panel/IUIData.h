#pragma once
// The record a panel's opener hands it. Screens derive their own from
// UIPanelData (MainPanel takes a MainPanelData); a panel may be shown with
// none at all (the Level1 stack shows the screen below without one).
#include <memory>

class IUIData {
public:
    virtual ~IUIData() = default;
};

class UIPanelData : public IUIData {};

using UIDataPtr = std::shared_ptr<IUIData>;

// The record as the panel's own type; null when there is none or it is of another type.
template <class T>
std::shared_ptr<T> DataAs(const UIDataPtr& data) {
    return std::dynamic_pointer_cast<T>(data);
}
