/*
 * Attaches objects to parents and wires listeners to buttons and toggles. SetParent moves an
 * existing transform, while AddChild loads a template and copies it under the parent; both finish
 * with ResetLocal. The listener methods do nothing when given a null control.
 */
#include "framework/util/UGUIHelper.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"

namespace {

// Expects a transform that is not null; both callers check theirs first.
void ResetLocal(engine::Transform* transform) {
    transform->SetLocalRotation(engine::Quaternion::Identity());
    transform->SetLocalPosition(engine::Vector3::Zero());
    transform->SetLocalScale(engine::Vector3::One());
}

}  // namespace

engine::Transform* UGUIHelper::SetParent(engine::Transform* child, engine::Transform* parent) {
    if (!child) return nullptr;
    // The reset must follow this step, because local values are relative to the new parent.
    child->SetParent(parent, false);
    ResetLocal(child);
    return child;
}

// Needs a current application, since the template comes from its resources.
engine::Transform* UGUIHelper::AddChild(engine::Transform* parent, std::string_view resourcePath) {
    engine::Application* application = engine::Application::TryCurrent();
    if (!application) return nullptr;
    engine::GameObject* original = application->resources().LoadTemplate(resourcePath);
    if (!original) return nullptr;
    // The reset below touches this copy, so the template keeps its own transform.
    engine::GameObject* made = engine::Instantiate(original, parent, false);
    if (!made) return nullptr;
    ResetLocal(made->transform());
    return made->transform();
}

void UGUIHelper::AddOnClickEvent(engine::Button* button, const engine::Button::ClickListener& action) {
    if (!button) return;
    // Takes off only this action, so other listeners on the button stay.
    button->onClick.RemoveListener(action);
    button->onClick.AddListener(action);
}

void UGUIHelper::AddOnValueChanged(engine::Toggle* toggle, const engine::Toggle::ValueListener& action) {
    if (!toggle) return;
    toggle->onValueChanged.RemoveListener(action);
    toggle->onValueChanged.AddListener(action);
}

void UGUIHelper::RemoveListener(engine::Button* button, const engine::Button::ClickListener& action) {
    if (button) button->onClick.RemoveListener(action);
}

// Clears every listener added through onClick, including those wired by other code.
void UGUIHelper::RemoveAllListener(engine::Button* button) {
    if (button) button->onClick.RemoveAllListeners();
}
