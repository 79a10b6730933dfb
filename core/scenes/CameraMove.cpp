/*
 * Turns horizontal drags into yaw. A drag begins with SetStartPos; each SetMousePosition then
 * turns by the distance moved since the previous call. Drags are clamped, while the other callers
 * of SetYaw set their angle as given.
 */
#include "core/scenes/CameraMove.h"

#include <algorithm>

#include "core/scenes/SceneHooks.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/scene3d/physics/BoxCollider.h"

void CameraMove::Deserialize(const engine::ComponentFields& fields) {
    maxValue = fields.GetFloat("maxValue", maxValue);
    minValue = fields.GetFloat("minValue", minValue);
    defaultValue = fields.GetFloat("defaultValue", defaultValue);
}

void CameraMove::Start() {
    engine::Transform* parent = transform()->parent();
    engine::Transform* sn02 = parent ? parent->Find("SN_02") : nullptr;
    if (!sn02) return;
    if (auto* collider = sn02->gameObject()->GetComponentInChildren<engine::BoxCollider>(true)) {
        collider->SetEnabled(false);
    }
}

void CameraMove::OnEnable() { SetYaw(defaultValue); }

float CameraMove::Yaw() const { return transform()->eulerAngles().y; }

void CameraMove::SetYaw(float yaw) {
    engine::Vector3 angles = transform()->eulerAngles();
    angles.y = yaw;
    transform()->SetEulerAngles(angles);
}

void CameraMove::SetStartPos(float x, float y) { startTouchPos = {x, y}; }

void CameraMove::SetMousePosition(float x, float y) {
    SetRotation(x - startTouchPos.x);
    // Moved on even when turning was refused, so the camera does not jump by the whole distance
    // once turning is allowed again.
    startTouchPos = {x, y};
}

void CameraMove::SetRotation(float dx) {
    if (SceneHooks::IsGuiding() || !_Enabled) return;
    // Dragging by 10 in a 0.02 s frame gives 0.02 * 10 * -2 = -0.4 degrees; from 104 that is
    // 103.6, which the default minimum raises to 103.816.
    const float yaw = Yaw() + engine::Time::DeltaTime() * dx * -2.0f;
    SetYaw(std::clamp(yaw, minValue, maxValue));
}

bool CameraMove::SetNewMailRotation(float yaw) {
    if (SceneHooks::IsGuiding() || !_Enabled) return false;
    // Not clamped: a yaw outside the limits stays until the next drag pulls it back.
    SetYaw(yaw);
    return true;
}
