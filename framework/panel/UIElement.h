#pragma once
// The base of widgets inside a panel that take part in the framework's life
// cycle (tutorial steps, the binding and pay-method widgets): shown, hidden
// and destroyed with their panel, announcing themselves like panels do.
#include <string>

#include "framework/panel/KBehaviour.h"

class UIElement : public KBehaviour {
public:
    static constexpr int kElementMark = 1;

    virtual std::string ComponentName() const = 0;
    engine::Transform* Transform() const { return transform(); }
    virtual int GetUIMarkType() const { return kElementMark; }

protected:
    KMgrBehaviour* SetupMgr() override;
};
