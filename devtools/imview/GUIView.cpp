/*
 * Keeps an ordered list of shared children and passes each draw on to them; hiding the container
 * skips them all.
 */
#include "devtools/imview/GUIView.h"

#include <algorithm>
#include <stdexcept>

void GUIView::AddChild(const std::shared_ptr<IOnGUIView>& child) {
    if (child) mChildren.push_back(child);
}

void GUIView::RemoveChild(const std::shared_ptr<IOnGUIView>& child) {
    // Removes the first match only, so a child added twice is still drawn once.
    const auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) mChildren.erase(it);
}

void GUIView::OnGUI() {
    if (!mVisible) return;
    // A child may edit the list while it draws; walk a copy.
    const auto children = mChildren;
    // The copy shares ownership: a child removed during this pass is still drawn, and one added
    // waits for the next.
    for (const auto& child : children) child->OnGUI();
}

void GUIView::End() { throw std::logic_error("GUIView::End is not implemented"); }

GUIView& GUIView::Scale(float scale) {
    // Replaces the transform, so Scale(2) followed by Scale(3) gives 3, not 6.
    mTransform = engine::Matrix4x4::TRS(engine::Vector3::Zero(), engine::Quaternion::Identity(),
                                        engine::Vector3(scale, scale, 1.0f));
    return *this;
}

void GUIView::SetWidth(float width) {
    mWidth = width;
    mLayoutOptions.push_back({GUILayoutOption::Kind::Width, width});
}

void GUIView::SetHeight(float height) {
    mHeight = height;
    mLayoutOptions.push_back({GUILayoutOption::Kind::Height, height});
}
