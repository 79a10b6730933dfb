/*
 * Takes a panel from its template to its teardown. Load makes the panel and gives it the loader
 * that holds the template; Init then builds the UI, and Show and Hide can alternate. The fade
 * tween, _PlayTween and mMadeTransparent together track which alpha the panel was left with, so
 * that a later Show can restore it. Close runs the closing callback and releases the template, and
 * OnDestroy does the release for panels that were never closed.
 */
#include "framework/panel/UIPanel.h"

#include <string>

#include "engine/core/object/ObjectOps.h"
#include "engine/core/tween/Tweens.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"
#include "framework/panel/DefaultUIPanelLoader.h"
#include "framework/util/FuncOrActionOrEventExtension.h"

UIPanel::UIPanel(const UIPanel& other)
    : KBehaviour(other),
      IUIBehaviour(other),
      mUILayerType(other.mUILayerType),
      mLayerSortIndex(other.mLayerSortIndex),
      _PlayTween(other._PlayTween) {}

UIPanel::~UIPanel() { StopFade(); }

KMgrBehaviour* UIPanel::SetupMgr() { return KUIManager::Instance(); }

engine::RectTransform* UIPanel::rectTransform() {
    if (!_RectTransform) _RectTransform = dynamic_cast<engine::RectTransform*>(transform());
    return _RectTransform.Get();
}

engine::CanvasGroup* UIPanel::canvasGroup() {
    if (!_CanvasGroup && gameObject()) _CanvasGroup = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
    return _CanvasGroup.Get();
}

void UIPanel::Init(const UIDataPtr& data) {
    // Widgets are set up before events are registered, so the registration step can rely on them.
    InitUI(data);
    RegisterUIEvent();
}

void UIPanel::StopFade() {
    if (mFadeTween) {
        mFadeTween->Kill();
        mFadeTween.reset();
    }
}

void UIPanel::Show(const UIDataPtr& data, bool playTween) {
    // This must be read before StopFade clears the tween. A fade cut short at alpha 0.6, say,
    // followed by a show without tween would otherwise leave the panel at 0.6.
    const bool wasFading = mFadeTween && mFadeTween->IsActive();
    StopFade();
    _PlayTween = playTween;
    if (engine::CanvasGroup* group = canvasGroup()) {
        if (playTween) {
            group->SetAlpha(kFadeStartAlpha);
            const engine::Ref<engine::CanvasGroup> target(group);
            mFadeTween = engine::Tweens::To<float>([target] { return target ? target->alpha() : 1.0f; },
                                                   [target](const float& alpha) {
                                                       if (target) target->SetAlpha(alpha);
                                                   },
                                                   1.0f, kFadeSeconds);
            mFadeTween->SetTarget(group);
        } else if (mMadeTransparent || wasFading) {
            // Nothing else would bring the panel back from the transparency its last fade left.
            group->SetAlpha(1.0f);
        }
    }
    mMadeTransparent = false;
    KBehaviour::Show(data, playTween);
}

void UIPanel::MakeTransparent() {
    StopFade();
    // A panel last shown without a fade keeps its alpha. The flag starts as true, so a panel
    // closed before its first show does turn transparent.
    if (!_PlayTween) return;
    if (engine::CanvasGroup* group = canvasGroup()) group->SetAlpha(0.0f);
    mMadeTransparent = true;
}

void UIPanel::OnHide() {
    MakeTransparent();
    // A copy is invoked, so the callback may close the panel or set another callback, both of
    // which change the member, while it runs.
    const std::function<void()> onHide = mOnPanelHide;
    FuncOrActionOrEventExtension::InvokeGracefully(onHide);
}

void UIPanel::OnClose() { MakeTransparent(); }

void UIPanel::Close(bool destroy) {
    OnClose();
    if (destroy) engine::Destroy(gameObject());
    // Moving the callback out and clearing the member before the call means it runs once, and one
    // set from inside it is kept for a later close.
    std::function<void()> onClosed = std::move(mOnPanelClosed);
    mOnPanelClosed = nullptr;
    FuncOrActionOrEventExtension::InvokeGracefully(onClosed);
    UnloadTemplate();
    mOnPanelHide = nullptr;
}

void UIPanel::UnloadTemplate() {
    if (!mUiPanelLoader) return;
    // Ownership leaves the member before Unload, so the call from OnDestroy after a Close finds no
    // loader and returns.
    std::unique_ptr<IUIPanelLoader> loader = std::move(mUiPanelLoader);
    loader->Unload();
}

void UIPanel::CloseSelf() {
    if (KUIManager* manager = KUIManager::Instance()) manager->CloseUI(name());
}

void UIPanel::HideSelf() {
    if (KUIManager* manager = KUIManager::Instance()) manager->HideUI(name());
}

void UIPanel::SetSiblingIndexAndNewLayerIndex(int siblingIndex, int layerIndex) {
    // An unchanged layerIndex returns early even when siblingIndex differs, so the sibling order
    // stays as it was.
    if (layerIndex == mLayerSortIndex) return;
    transform()->SetSiblingIndex(siblingIndex);
    mLayerSortIndex = layerIndex;
}

void UIPanel::OnDestroy() {
    StopFade();
    // A panel destroyed without being closed (its canvas root went with a restart) still gives its template back.
    UnloadTemplate();
    // The manager is told before the base class drops the registrations and announces the close.
    if (KUIManager* manager = KUIManager::Existing()) manager->OnPanelDestroyed(this);
    KBehaviour::OnDestroy();
}

UIPanel* UIPanel::Load(std::string_view panelName, std::string_view assetBundleName) {
    auto loader = std::make_unique<DefaultUIPanelLoader>();
    engine::GameObject* original = assetBundleName.empty() ? loader->LoadPanelPrefab(panelName)
                                                           : loader->LoadPanelPrefab(assetBundleName, panelName);
    if (!original) {
        // Until SetPanelLoader hands it over, the loader belongs to this function, so each failing
        // path unloads it before returning.
        loader->Unload();
        return nullptr;
    }
    // Checked on the template itself, so an unusable one is rejected before any object is made
    // from it.
    if (!original->GetComponent<UIPanel>()) {
        Log::E("Panel template without a panel component: " + std::string(panelName));
        loader->Unload();
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(original);
    UIPanel* panel = made ? made->GetComponent<UIPanel>() : nullptr;
    if (!panel) {
        // No one else knows this object yet, so it is removed here when it has no panel.
        if (made) engine::DestroyImmediate(made);
        loader->Unload();
        return nullptr;
    }
    panel->SetPanelLoader(std::move(loader));
    return panel;
}
