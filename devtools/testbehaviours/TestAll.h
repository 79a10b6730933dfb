#pragma once
// The scene tester: kept across scene loads, it walks the scenes of the
// build from scene 1 (scene 0 is the one that holds the tester), shows each
// loaded scene's name, and flips the main camera's effects and the 30-frame
// cap, labelling each button "<label>开" or "<label>关".
//
// Template fields: "NextScene", "EnablePost", "EnableBloom",
// "EnablecolorGrading", "Enablevignette", "EnableFPS" (buttons), "SceneText".
#include "devtools/testbehaviours/PostProcessing.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"

class TestAll : public engine::Component {
public:
    engine::Ref<engine::Button> NextScene;
    engine::Ref<engine::Button> EnablePost;
    engine::Ref<engine::Button> EnableBloom;
    engine::Ref<engine::Button> EnablecolorGrading;
    engine::Ref<engine::Button> Enablevignette;
    engine::Ref<engine::Button> EnableFPS;
    engine::Ref<engine::Text> SceneText;
    int ScenesCount = 0;
    int CurSceneIdx = 0;

    PostProcessing* postProcessing() const { return mPostProcessing.Get(); }

    void OnNextSceneClick();
    void OnEnablePostClick();
    void OnEnableBloomClick();
    void OnEnableColorGradingClick();
    void OnEnableVignetteClick();
    void OnEnableFPSClick();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void Wire(engine::Button* button, void (TestAll::*handler)());
    static void Label(engine::Button* button, const char* label, bool on);

    engine::Ref<PostProcessing> mPostProcessing;
};
