/*
 * Shows each host request as a dialog built from a template on one shared overlay canvas. A
 * request goes through Open, which obtains the canvas from Layer and instantiates the template
 * there; the view component added to the result then takes over the callback. When no dialog can
 * be made, the request is answered negatively on the spot, so the caller is not left waiting.
 * Callers must therefore expect an answer before the request returns.
 */
#include "engine/host/UiHostDialogs.h"

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Layers.h"
#include "engine/host/HostDialogViews.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine::host {

UiHostDialogs::UiHostDialogs(std::function<int()> language) : language_(std::move(language)) {}

Transform* UiHostDialogs::Layer() {
    // The canvas is built on first need and reused while its reference still resolves; once it is
    // gone, the next dialog builds a new one.
    if (Canvas* canvas = canvas_.Get()) return canvas->transform();
    Application* application = Application::TryCurrent();
    if (!application) return nullptr;
    GameObject* object = GameObject::CreateWith<RectTransform>("HostDialogs");
    object->SetLayer(Layers::NameToLayer("UI"));
    object->AddComponent<CanvasScaler>();
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kSortingOrder);
    object->AddComponent<GraphicRaycaster>();
    // Without this the canvas, and any dialog on it, would go when a new scene is loaded.
    application->DontDestroyOnLoad(object);
    canvas_ = canvas;
    return canvas->transform();
}

GameObject* UiHostDialogs::Open(const char* templatePath) {
    Application* application = Application::TryCurrent();
    Transform* layer = Layer();
    GameObject* source = application ? application->resources().LoadTemplate(templatePath) : nullptr;
    // This needs an application, a template and a layer; if one is missing the result is null and
    // the error is logged.
    GameObject* dialog = source && layer ? application->Instantiate(source, layer) : nullptr;
    if (!dialog) LogSink::Write(LogSeverity::Error, std::string("[DesktopHost] no dialog ") + templatePath);
    // Assigned on failure too, so Showing does not go on naming an older dialog. An earlier dialog
    // that is still open is not closed here, it is just no longer the one reported.
    showing_ = dialog;
    return dialog;
}

void UiHostDialogs::AskSignIn(int loginType, std::function<void(std::optional<SignInCredentials>)> done) {
    GameObject* dialog = Open("Host/HostSignInDialog");
    if (!dialog) {
        done(std::nullopt);
        return;
    }
    dialog->AddComponent<HostSignInView>()->Setup(loginType, Language(), std::move(done));
}

void UiHostDialogs::ShowAdvertisement(float seconds, std::function<void()> opened, std::function<void(bool)> done) {
    GameObject* dialog = Open("Host/HostAdvertScreen");
    if (!dialog) {
        // A screen that could not be made counts as not watched, and opened is not called for it.
        done(false);
        return;
    }
    dialog->AddComponent<HostAdvertView>()->Setup(seconds, Language(), std::move(done));
    // Reported only after Setup, when the view already holds its duration and its callback.
    opened();
}

void UiHostDialogs::AskPayment(int payMethod, std::function<void(bool)> done) {
    GameObject* dialog = Open("Host/HostPaySheet");
    if (!dialog) {
        done(false);
        return;
    }
    dialog->AddComponent<HostPayView>()->Setup(payMethod, Language(), std::move(done));
}

void UiHostDialogs::AskPurchase(int payMethod, const std::string& productId,
                                std::function<void(PurchaseChoice)> done) {
    GameObject* dialog = Open("Host/HostPurchaseSheet");
    if (!dialog) {
        // A missing sheet answers as a cancel, so the store reports a cancelled purchase and not a
        // declined payment.
        done(PurchaseChoice::Cancel);
        return;
    }
    dialog->AddComponent<HostPurchaseView>()->Setup(payMethod, productId, Language(), std::move(done));
}

}  // namespace engine::host
