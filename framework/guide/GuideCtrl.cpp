/*
 * Drives a full-screen guide mask whose material shows a hole over a target, and lets input
 * through at that target. Awake finds the root canvas and creates the material, so it has to run
 * before Play. Play calls InitData, which converts the target to canvas coordinates and sets the
 * hole's centre and size; with animation on, the size starts large and each PlayShrinkAnim call
 * brings it one step closer to the target. Circle and rectangle variants differ in having one size
 * value or two.
 */
#include "framework/guide/GuideCtrl.h"

#include <algorithm>

#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"

// Copies the settings only. Canvas, material and animation state are left out, so a copy gets its
// own material in Awake and does not move the original's hole.
GuideCtrl::GuideCtrl(const GuideCtrl& other)
    : engine::Component(other),
      engine::RaycastFilter(other),
      Target(other.Target),
      ShowAnim(other.ShowAnim),
      ShrinkTime(other.ShrinkTime),
      mShaderName(other.mShaderName) {}

void GuideCtrl::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("Target", Target);
    // The current value doubles as the default, so a field missing from the data keeps what the
    // object already had.
    ShowAnim = fields.GetBool("ShowAnim", ShowAnim);
    ShrinkTime = fields.GetFloat("ShrinkTime", ShrinkTime);
}

void GuideCtrl::Awake() {
    KUIManager* manager = KUIManager::Instance();
    mCanvas = manager ? manager->RootCanvas() : nullptr;
    if (!mCanvas) Log::E("There is not a Canvas!");
    // Comes before Create, which reads mShaderName. A missing canvas is logged but does not stop
    // the set-up; InitData then shows no hole.
    SetMatShader();
    mMaterial = engine::Material::Create(mShaderName);
    if (auto* image = GetComponent<engine::Image>()) image->SetMaterial(mMaterial);
}

// False inside the target makes the mask ignore the point, so input can reach what lies below.
// Without a target the mask takes every point. The test uses the target's rectangle, whatever the
// hole's shape or current size.
bool GuideCtrl::IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) {
    engine::RectTransform* target = Target.Get();
    if (!target) return true;
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(target, screenPoint, eventCamera);
}

void GuideCtrl::Play(bool showAnim) {
    ShowAnim = showAnim;
    InitData();
}

// Goes from world to screen to the canvas's local space, using the canvas's camera for both steps,
// so that centres and distances share one unit.
engine::Vector2 GuideCtrl::World2CanvasPos(const engine::Canvas* canvas, engine::Vector3 world) {
    engine::Vector2 local;
    if (!canvas) return local;
    engine::Camera* camera = canvas->eventCamera();
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, world);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas->rectTransform(), screen, camera, local);
    return local;
}

bool GuideCtrl::TargetOnCanvas(std::array<engine::Vector2, 4>& corners, engine::Vector2& centre) {
    engine::RectTransform* target = Target.Get();
    engine::Canvas* canvas = mCanvas.Get();
    if (!target || !canvas) return false;
    // Resolves the target's chain before its corners are read, so that they do not come from an
    // outdated layout.
    target->ResolveChain();
    _corners = target->GetWorldCorners();
    for (std::size_t i = 0; i < 4; ++i) corners[i] = World2CanvasPos(canvas, _corners[i]);
    // Corner 0 to 3 is the horizontal edge and 0 to 1 the vertical one. Corners (100, 50), (100,
    // 90), (300, 90) and (300, 50) give the middle (200, 70).
    const engine::Vector3 middle{_corners[0].x + (_corners[3].x - _corners[0].x) * 0.5f,
                                 _corners[0].y + (_corners[1].y - _corners[0].y) * 0.5f, _corners[0].z};
    centre = World2CanvasPos(canvas, middle);
    return true;
}

bool GuideCtrl::CanvasCorners(std::array<engine::Vector2, 4>& corners) const {
    const engine::Canvas* canvas = mCanvas.Get();
    engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    if (!rect) return false;
    const auto world = rect->GetWorldCorners();
    for (std::size_t i = 0; i < 4; ++i) corners[i] = World2CanvasPos(canvas, world[i]);
    return true;
}

void GuideCtrl::SetCenter(engine::Vector2 centre) {
    if (mMaterial) mMaterial->SetVector("_Center", {centre.x, centre.y, 0.0f, 0.0f});
}

// Returns the midpoints of the target's edges in canvas space, in the order 1-2, 2-3, 0-3, 0-1 of
// its corners. Without a target or canvas the four points keep their initial values.
std::array<engine::Vector2, 4> GuideCtrl::GetRoundPos() const {
    std::array<engine::Vector2, 4> round{};
    engine::RectTransform* target = Target.Get();
    const engine::Canvas* canvas = mCanvas.Get();
    if (!target || !canvas) return round;
    const auto c = target->GetWorldCorners();
    round[0] = World2CanvasPos(canvas, (c[1] + c[2]) * 0.5f);
    round[1] = World2CanvasPos(canvas, (c[2] + c[3]) * 0.5f);
    round[2] = World2CanvasPos(canvas, (c[0] + c[3]) * 0.5f);
    round[3] = World2CanvasPos(canvas, (c[0] + c[1]) * 0.5f);
    return round;
}

void CircleGuideCtrl::InitData() {
    std::array<engine::Vector2, 4> corners{};
    engine::Vector2 centre;
    if (!TargetOnCanvas(corners, centre)) {
        // No target: no hole.
        mRadius = 0.0f;
        mCurrentRadius = 0.0f;
        shrinkVelocity = 0.0f;
        if (mMaterial) mMaterial->SetFloat("_Slider", 0.0f);
        return;
    }
    // Half the target's width; its height plays no part.
    mRadius = engine::Vector2::Distance(corners[0], corners[3]) * 0.5f;
    SetCenter(centre);
    std::array<engine::Vector2, 4> screen{};
    if (CanvasCorners(screen)) {
        // The start radius reaches the farthest canvas corner, so the hole first uncovers the
        // whole canvas. With corners at (±400, ±300) and the centre at (100, 0) that is about 583.
        // A larger radius left from an earlier run is kept.
        for (const auto& corner : screen) mCurrentRadius = std::max(mCurrentRadius, engine::Vector2::Distance(corner, centre));
    }
    if (mMaterial) mMaterial->SetFloat("_Slider", ShowAnim ? mCurrentRadius : mRadius);
}

void CircleGuideCtrl::PlayShrinkAnim() {
    if (!ShowAnim) return;
    // shrinkVelocity carries the speed from call to call, and the step covers one frame's time, so
    // this is meant to be called once per frame. Once the value barely changes, the material is
    // left alone.
    const float value = engine::Mathf::SmoothDamp(mCurrentRadius, mRadius, shrinkVelocity, ShrinkTime,
                                                  engine::Mathf::kInfinity, engine::Time::DeltaTime());
    if (engine::Mathf::Approximately(value, mCurrentRadius)) return;
    mCurrentRadius = value;
    if (mMaterial) mMaterial->SetFloat("_Slider", mCurrentRadius);
}

void CircleGuideCtrl::TestPlay() {
    InitData();
    PlayShrinkAnim();
}

void RectGuideCtrl::InitData() {
    std::array<engine::Vector2, 4> corners{};
    engine::Vector2 centre;
    if (!TargetOnCanvas(corners, centre)) {
        mTargetOffsetX = mTargetOffsetY = 0.0f;
        mCurrentOffsetX = mCurrentOffsetY = 0.0f;
        shrinkVelocityX = shrinkVelocityY = 0.0f;
        if (mMaterial) {
            mMaterial->SetFloat("_SliderX", 0.0f);
            mMaterial->SetFloat("_SliderY", 0.0f);
        }
        return;
    }
    mTargetOffsetX = engine::Vector2::Distance(corners[0], corners[3]) * 0.5f;
    mTargetOffsetY = engine::Vector2::Distance(corners[0], corners[1]) * 0.5f;
    mCenter = centre;
    SetCenter(centre);
    std::array<engine::Vector2, 4> screen{};
    if (CanvasCorners(screen)) {
        for (std::size_t i = 0; i < screen.size(); ++i) {
            // Corners 0 and 2 feed X, 1 and 3 feed Y. Each pair is diagonal and so touches both
            // sides of its axis, which makes the start size cover the canvas. With corners at
            // (±400, ±300) and the centre at (100, 50), X starts near 610 and Y near 559.
            float& shown = i % 2 == 0 ? mCurrentOffsetX : mCurrentOffsetY;
            shown = std::max(shown, engine::Vector2::Distance(screen[i], centre));
        }
    }
    if (mMaterial) {
        mMaterial->SetFloat("_SliderX", ShowAnim ? mCurrentOffsetX : mTargetOffsetX);
        mMaterial->SetFloat("_SliderY", ShowAnim ? mCurrentOffsetY : mTargetOffsetY);
    }
}

void RectGuideCtrl::PlayShrinkAnim() {
    if (!ShowAnim) return;
    const float deltaTime = engine::Time::DeltaTime();
    const float x = engine::Mathf::SmoothDamp(mCurrentOffsetX, mTargetOffsetX, shrinkVelocityX, ShrinkTime,
                                              engine::Mathf::kInfinity, deltaTime);
    const float y = engine::Mathf::SmoothDamp(mCurrentOffsetY, mTargetOffsetY, shrinkVelocityY, ShrinkTime,
                                              engine::Mathf::kInfinity, deltaTime);
    // The axes are compared separately, so one that has settled stops updating while the other
    // still moves.
    if (!engine::Mathf::Approximately(x, mCurrentOffsetX)) {
        mCurrentOffsetX = x;
        if (mMaterial) mMaterial->SetFloat("_SliderX", x);
    }
    if (!engine::Mathf::Approximately(y, mCurrentOffsetY)) {
        mCurrentOffsetY = y;
        if (mMaterial) mMaterial->SetFloat("_SliderY", y);
    }
}

// Restarts with the ShowAnim value already set, unlike Play, and takes the first shrink step at
// once.
void RectGuideCtrl::TestPlay() {
    InitData();
    PlayShrinkAnim();
}
