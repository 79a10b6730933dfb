#pragma once
// The base of every screen. The panel manager makes it from its template,
// initialises it once and shows, hides and closes it; a show may fade the
// panel in (alpha 0.2 to 1 over 0.3 s), and a panel that faded in goes
// transparent when it hides or closes.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/panel/IUIBehaviour.h"
#include "framework/panel/IUIPanelLoader.h"
#include "framework/panel/KBehaviour.h"

class UIPanel : public KBehaviour, public IUIBehaviour {
public:
    static constexpr int kUnplacedLayer = -10000;
    static constexpr int kHiddenSortIndex = -10;
    static constexpr float kFadeStartAlpha = 0.2f;
    static constexpr float kFadeSeconds = 0.3f;

    UIPanel() = default;
    // A copy keeps the placement values; loader, callbacks and cached lookups start fresh.
    UIPanel(const UIPanel& other);
    ~UIPanel() override;

    engine::Transform* Transform() override { return transform(); }
    void Init(const UIDataPtr& data) override;
    void Show(const UIDataPtr& data, bool playTween) override;
    void Hide() override { KBehaviour::Hide(); }
    void Close(bool destroy) override;
    void OnClosed(std::function<void()> action) override { mOnPanelClosed = std::move(action); }
    // Run at every hide until the panel closes.
    void OnPanelHide(std::function<void()> action) { mOnPanelHide = std::move(action); }

    void CloseSelf();
    void HideSelf();

    // Loads the template (by bundle and name when a bundle is given), makes
    // it and hands it the loader that holds the template. Null, after an
    // error line, when the template is missing or carries no panel.
    static UIPanel* Load(std::string_view panelName, std::string_view assetBundleName = {});

    // Moves the panel among its siblings only when its order index changes.
    void SetSiblingIndexAndNewLayerIndex(int siblingIndex, int layerIndex);
    int UILayerType() const { return mUILayerType; }
    void SetUILayerType(int level) { mUILayerType = level; }
    int LayerSortIndex() const { return mLayerSortIndex; }
    void SetLayerSortIndex(int index) { mLayerSortIndex = index; }
    bool PlayTween() const { return _PlayTween; }

    engine::RectTransform* rectTransform();
    engine::CanvasGroup* canvasGroup();
    IUIPanelLoader* PanelLoader() const { return mUiPanelLoader.get(); }
    void SetPanelLoader(std::unique_ptr<IUIPanelLoader> loader) { mUiPanelLoader = std::move(loader); }

protected:
    KMgrBehaviour* SetupMgr() override;
    void OnHide() override;
    void OnBeforeDestroy() override { ClearUIComponents(); }
    void OnDestroy() override;

    // Screens drop their widget references here.
    virtual void ClearUIComponents() {}
    virtual void InitUI(const UIDataPtr& data) { (void)data; }
    virtual void RegisterUIEvent() {}
    virtual void OnClose();

private:
    void StopFade();
    void MakeTransparent();
    void UnloadTemplate();

    engine::Ref<engine::RectTransform> _RectTransform;
    engine::Ref<engine::CanvasGroup> _CanvasGroup;
    int mUILayerType = kUnplacedLayer;
    int mLayerSortIndex = kHiddenSortIndex;
    std::unique_ptr<IUIPanelLoader> mUiPanelLoader;
    bool _PlayTween = true;
    // Hiding or closing after a fade left the panel transparent.
    bool mMadeTransparent = false;
    engine::TweenPtr mFadeTween;
    std::function<void()> mOnPanelClosed;
    std::function<void()> mOnPanelHide;
};
