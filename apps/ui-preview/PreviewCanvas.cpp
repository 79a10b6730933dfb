/*
 * Shows a template in the preview. Show loads it through the application's resources, then looks
 * for a canvas inside it: with one it is instantiated as it is, without one MakeCanvas builds a
 * root, a camera and a canvas to put it under.
 */
#include "PreviewCanvas.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Layers.h"
#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/rect/RectTransform.h"

namespace {

engine::Canvas* MakeCanvas() {
    using namespace engine;
    const int uiLayer = Layers::NameToLayer("UI");
    GameObject* root = GameObject::Create("UIRoot");
    root->SetLayer(uiLayer);
    GameObject* cameraObject = GameObject::Create("UICamera", root->transform());
    cameraObject->transform()->SetLocalPosition({0.0f, 0.0f, -50.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas", root->transform());
    canvasObject->SetLayer(uiLayer);
    canvasObject->AddComponent<CanvasScaler>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    // A canvas in camera mode is drawn through the camera it is given, so the camera is made
    // first.
    canvas->SetWorldCamera(camera);
    canvasObject->AddComponent<GraphicRaycaster>();
    return canvas;
}

}  // namespace

engine::GameObject* PreviewCanvas::Show(engine::Application& app, const std::string& templatePath, std::string& error) {
    engine::GameObject* source = app.resources().LoadTemplate(templatePath);
    if (!source) {
        error = "No template " + templatePath + " under " + app.resources().root().string() +
                " (or it is malformed; see the lines above)";
        return nullptr;
    }
    // A canvas is built only past this point, so a template that fails to load or brings its own
    // leaves no unused one in the scene.
    if (source->GetComponentInChildren<engine::Canvas>(true)) return app.Instantiate(source);
    engine::Canvas* canvas = MakeCanvas();
    return app.Instantiate(source, canvas->transform());
}
