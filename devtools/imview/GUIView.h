#pragma once
// The plain container of the immediate-mode views: draws its children in
// order while visible. The transform is kept for views that draw themselves;
// the container does not apply it. Width and Height append a layout option
// each time they are set, so the last one set wins where options are read.
#include <memory>
#include <vector>

#include "devtools/imview/IOnGUIView.h"
#include "engine/core/math/Matrix4x4.h"

struct GUILayoutOption {
    enum class Kind { Width, Height };
    Kind kind;
    float value;
};

class GUIView : public IOnGUIView {
public:
    bool Visible() const override { return mVisible; }
    void SetVisible(bool visible) override { mVisible = visible; }
    void AddChild(const std::shared_ptr<IOnGUIView>& child) override;
    void RemoveChild(const std::shared_ptr<IOnGUIView>& child) override;
    void OnGUI() override;
    // Not supported by the plain container: throws std::logic_error.
    void End() override;

    GUIView& Scale(float scale);
    float Width() const { return mWidth; }
    void SetWidth(float width);
    float Height() const { return mHeight; }
    void SetHeight(float height);

    const engine::Matrix4x4& Transform() const { return mTransform; }
    const std::vector<GUILayoutOption>& LayoutOptions() const { return mLayoutOptions; }
    const std::vector<std::shared_ptr<IOnGUIView>>& Children() const { return mChildren; }

protected:
    engine::Matrix4x4 mTransform = engine::Matrix4x4::Identity();
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    std::vector<GUILayoutOption> mLayoutOptions;
    std::vector<std::shared_ptr<IOnGUIView>> mChildren;
    bool mVisible = true;
};
