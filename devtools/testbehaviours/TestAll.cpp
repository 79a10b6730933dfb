/*
 * Drives a tester object that survives scene changes, steps through the build's scenes and flips
 * effect switches from buttons. Awake wires the buttons and reads the scene count, which Start
 * needs before it loads scene 1. Each scene load then refreshes the scene name and the
 * post-processing reference that the effect buttons act on. Those buttons do nothing while that
 * reference is empty.
 */
#include "devtools/testbehaviours/TestAll.h"

#include <string>

#include "devtools/pathfinding/TaggedObjects.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/util/Delegate.h"
#include "engine/scene3d/camera/Camera.h"
#include "framework/util/UGUIHelper.h"

namespace {

// Null when no application is running, which every caller checks; OnDestroy may need this during
// shutdown.
engine::SceneManager* Scenes() {
    engine::Application* application = engine::Application::TryCurrent();
    return application ? &application->sceneManager() : nullptr;
}

}  // namespace

void TestAll::Deserialize(const engine::ComponentFields& fields) {
    engine::Component::Deserialize(fields);
    fields.ReadRef("NextScene", NextScene);
    fields.ReadRef("EnablePost", EnablePost);
    fields.ReadRef("EnableBloom", EnableBloom);
    fields.ReadRef("EnablecolorGrading", EnablecolorGrading);
    fields.ReadRef("Enablevignette", Enablevignette);
    fields.ReadRef("EnableFPS", EnableFPS);
    fields.ReadRef("SceneText", SceneText);
}

void TestAll::Awake() {
    // The tester has to outlive the scene it starts in, since its buttons and load handler serve
    // the scenes that follow.
    engine::DontDestroyOnLoad(gameObject());
    Wire(NextScene.Get(), &TestAll::OnNextSceneClick);
    Wire(EnablePost.Get(), &TestAll::OnEnablePostClick);
    Wire(EnableBloom.Get(), &TestAll::OnEnableBloomClick);
    Wire(EnablecolorGrading.Get(), &TestAll::OnEnableColorGradingClick);
    Wire(Enablevignette.Get(), &TestAll::OnEnableVignetteClick);
    Wire(EnableFPS.Get(), &TestAll::OnEnableFPSClick);
    if (engine::SceneManager* scenes = Scenes()) {
        scenes->AddSceneLoaded(engine::SceneManager::SceneLoadedHandler::Bind(this, &TestAll::OnSceneLoaded));
        ScenesCount = scenes->sceneCountInBuildSettings();
    }
    // Set to match the scene Start loads, so the first click on the next-scene button moves on to
    // scene 2 if there is one.
    CurSceneIdx = 1;
}

void TestAll::Start() {
    if (engine::SceneManager* scenes = Scenes(); scenes && ScenesCount > 1) scenes->LoadScene(1);
}

void TestAll::OnDestroy() {
    if (engine::SceneManager* scenes = Scenes()) {
        // Binds the same object and method as Awake did, so that the removal refers to that
        // registration.
        scenes->RemoveSceneLoaded(engine::SceneManager::SceneLoadedHandler::Bind(this, &TestAll::OnSceneLoaded));
    }
}

void TestAll::Wire(engine::Button* button, void (TestAll::*handler)()) {
    if (!button) return;
    UGUIHelper::AddOnClickEvent(button, engine::Button::ClickListener::Bind(this, handler));
}

void TestAll::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
    (void)mode;
    if (engine::Text* text = SceneText.Get()) text->SetText(scene.name());
    // Without a tagged object that has a Camera, the earlier reference is left as it was; a camera
    // lacking PostProcessing replaces it with an empty one.
    if (engine::GameObject* camera = FindWithTag("MainCamera"); camera && camera->GetComponent<engine::Camera>()) {
        mPostProcessing = camera->GetComponent<PostProcessing>();
    }
}

void TestAll::OnNextSceneClick() {
    // Scene 0 holds the tester itself; the walk wraps to scene 1.
    int next = CurSceneIdx + 1;
    // With 4 scenes, a click in scene 3 gives 4, which wraps to 1.
    if (next >= ScenesCount) next = 1;
    engine::SceneManager* scenes = Scenes();
    // With only scene 0 in the build, the wrapped value 1 is still out of range, so nothing loads
    // and the index stays put.
    if (!scenes || next >= ScenesCount) return;
    CurSceneIdx = next;
    scenes->LoadScene(CurSceneIdx);
}

void TestAll::Label(engine::Button* button, const char* label, bool on) {
    if (!button) return;
    // Looks for a child named "Text"; a button without one, or without a Text component on it,
    // keeps its caption and the switch still takes effect.
    engine::Transform* child = button->transform()->Find("Text");
    engine::Text* text = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (text) text->SetText(std::string(label) + (on ? "开" : "关"));
}

void TestAll::OnEnablePostClick() {
    PostProcessing* post = mPostProcessing.Get();
    if (!post) return;
    post->SetEnabled(!post->enabled());
    // Reads the state back after the flip, so the caption shows what the component now reports.
    Label(EnablePost.Get(), "后期", post->enabled());
}

void TestAll::OnEnableBloomClick() {
    PostProcessing* post = mPostProcessing.Get();
    if (!post) return;
    post->profile.bloom = !post->profile.bloom;
    Label(EnableBloom.Get(), "Bloom", post->profile.bloom);
}

void TestAll::OnEnableColorGradingClick() {
    PostProcessing* post = mPostProcessing.Get();
    if (!post) return;
    post->profile.colorGrading = !post->profile.colorGrading;
    Label(EnablecolorGrading.Get(), "Grading", post->profile.colorGrading);
}

void TestAll::OnEnableVignetteClick() {
    PostProcessing* post = mPostProcessing.Get();
    if (!post) return;
    post->profile.vignette = !post->profile.vignette;
    Label(Enablevignette.Get(), "Vignette", post->profile.vignette);
}

void TestAll::OnEnableFPSClick() {
    FPSCounter* counter = engine::FindObjectOfType<FPSCounter>();
    // A counter already in the scene is preferred. One added here sits on the persistent tester
    // object, so later clicks in other scenes can find it and its setting.
    if (!counter) counter = gameObject()->AddComponent<FPSCounter>();
    if (!counter) return;
    // A new counter starts unlimited, so the first click caps the rate at 30 and the second sets
    // it to 60.
    counter->SetLimitTo30(!counter->LimitTo30());
    Label(EnableFPS.Get(), "限30帧", counter->LimitTo30());
}
