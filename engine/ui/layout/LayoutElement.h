#pragma once
// Overrides the size layout groups and fitters give an object: a preferred
// width or height (negative: not set) and whether it takes part at all.
// Template fields: "preferredWidth", "preferredHeight", "ignoreLayout".
#include "engine/core/object/GameObject.h"
#include "engine/ui/UiChanges.h"

namespace engine {

class LayoutElement : public Component {
public:
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float value) { UiChanges::Assign(preferredWidth_, value); }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float value) { UiChanges::Assign(preferredHeight_, value); }
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool value) { UiChanges::Assign(ignoreLayout_, value); }

    void Deserialize(const ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    bool ignoreLayout_ = false;
};

}  // namespace engine
