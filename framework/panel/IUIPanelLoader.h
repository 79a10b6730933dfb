#pragma once
#include <string_view>

#include "engine/core/object/GameObject.h"

// Loads the template a panel is made from and holds it while the panel lives.
class IUIPanelLoader {
public:
    virtual ~IUIPanelLoader() = default;
    virtual engine::GameObject* LoadPanelPrefab(std::string_view panelName) = 0;
    virtual engine::GameObject* LoadPanelPrefab(std::string_view assetBundleName, std::string_view panelName) = 0;
    virtual void Unload() = 0;
};
