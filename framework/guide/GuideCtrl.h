#pragma once
// The tutorial's darkening image with a hole around the control the player
// must press next. Taps inside the target rectangle pass through to what
// lies below; every other tap (all of them while there is no target) lands
// on the mask. The hole's centre and size go to the image's material as
// shader parameters in canvas units.
// Template fields: "Target" (a reference), "ShowAnim", "ShrinkTime".
#include <array>
#include <string>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/object/Ref.h"
#include "engine/scene3d/assets/Material.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/RaycastFilter.h"
#include "engine/ui/rect/RectTransform.h"

class GuideCtrl : public engine::Component, public engine::RaycastFilter {
public:
    GuideCtrl() = default;
    // A copy makes its own material when it wakes.
    GuideCtrl(const GuideCtrl& other);

    engine::Ref<engine::RectTransform> Target;
    bool ShowAnim = false;
    float ShrinkTime = 0.5f;

    bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) override;
    virtual void InitData() {}
    virtual void PlayShrinkAnim() {}
    virtual void Play(bool showAnim);

    // The canvas-local point of a world position.
    static engine::Vector2 World2CanvasPos(const engine::Canvas* canvas, engine::Vector3 world);
    // Canvas points at the middle of the target's top, right, bottom and left edges.
    std::array<engine::Vector2, 4> GetRoundPos() const;

    const engine::MaterialPtr& material() const { return mMaterial; }
    const std::string& shaderName() const { return mShaderName; }

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void Update() override { PlayShrinkAnim(); }
    virtual void SetMatShader() { mShaderName = "UI/Default"; }

    // The target's corners as canvas points (bottom-left, top-left, top-right,
    // bottom-right) and its centre; false without a target or a canvas.
    bool TargetOnCanvas(std::array<engine::Vector2, 4>& corners, engine::Vector2& centre);
    // The canvas's own corners as canvas points; false when it has no rectangle.
    bool CanvasCorners(std::array<engine::Vector2, 4>& corners) const;
    void SetCenter(engine::Vector2 centre);

    engine::Ref<engine::Canvas> mCanvas;
    engine::MaterialPtr mMaterial;
    std::string mShaderName = "UI/Default";
    std::array<engine::Vector3, 4> _corners{};
};

class CircleGuideCtrl : public GuideCtrl {
public:
    void InitData() override;
    void PlayShrinkAnim() override;
    void TestPlay();
    void CalledByEditor() { TestPlay(); }

    float TargetRadius() const { return mRadius; }
    float CurrentRadius() const { return mCurrentRadius; }

protected:
    void SetMatShader() override { mShaderName = "UI/Guide/CircleGuide"; }

private:
    float mRadius = 0.0f;
    float mCurrentRadius = 0.0f;
    float shrinkVelocity = 0.0f;
};

class RectGuideCtrl : public GuideCtrl {
public:
    void InitData() override;
    void PlayShrinkAnim() override;
    void TestPlay();

    engine::Vector2 Center() const { return mCenter; }
    engine::Vector2 TargetHalfSize() const { return {mTargetOffsetX, mTargetOffsetY}; }
    engine::Vector2 CurrentHalfSize() const { return {mCurrentOffsetX, mCurrentOffsetY}; }

protected:
    void SetMatShader() override { mShaderName = "UI/Guide/RectGuide"; }

private:
    engine::Vector2 mCenter;
    float mTargetOffsetX = 0.0f;
    float mTargetOffsetY = 0.0f;
    float mCurrentOffsetX = 0.0f;
    float mCurrentOffsetY = 0.0f;
    float shrinkVelocityX = 0.0f;
    float shrinkVelocityY = 0.0f;
};
