/*
 * Puts one offer on screen and settles it along one of two ways, at once through okcallback or
 * later through an advertisement's result. OnShow keeps the offer's record in _Data; the main
 * button's handler passes that same shared pointer into the advertisement's completion, and
 * OnAdResult compares it with _Data to tie the answer to the offer. The listeners added in InitUI
 * come off again in ClearUIComponents.
 */
#include "screens/common/WatchAdPanel.h"

#include "core/tables/DocModel.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"
#include "online/bridge/AdManager.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.Get()) target->SetText(value);
}

std::string OrWatchAd(const std::string& text) {
    return text.empty() ? DocModel::Instance().GetDocFastById(WatchAdPanel::kWatchAdDoc) : text;
}

}  // namespace

void WatchAdPanel::InitUI(const UIDataPtr& data) {
    (void)data;
    using Listener = engine::Button::ClickListener;
    UGUIHelper::AddOnClickEvent(watchAdBtn.Get(), Listener::Bind(this, &WatchAdPanel::OnWatchAdBtnClick));
    UGUIHelper::AddOnClickEvent(backBtn.Get(), Listener::Bind(this, &WatchAdPanel::OnBackBtnClick));
}

void WatchAdPanel::OnShow(const UIDataPtr& data) {
    UIPanel::OnShow(data);
    _Data = DataAs<WatchAdPanelData>(data);
    // An empty record stands in when DataAs yields none, so the lines below can read _Data without
    // a check.
    if (!_Data) _Data = std::make_shared<WatchAdPanelData>();
    SetText(content, _Data->content);
    if (engine::Image* icon = item.Get()) {
        AtlasManager* atlases = AtlasManager::Instance();
        icon->SetSprite(atlases ? atlases->GetIconByName(_Data->iconname) : nullptr);
    }
    SetText(title, OrWatchAd(_Data->title));
    SetText(desc, OrWatchAd(_Data->btnDesc));
    // A count of 3 gives "X 3" and the icon at x = -61. A count of 0 or less empties the text and
    // puts the icon back at 0, which undoes the shift left by an earlier offer.
    const bool withCount = _Data->count > 0;
    SetText(count, withCount ? "X " + std::to_string(_Data->count) : std::string());
    if (engine::Image* icon = item.Get()) {
        if (engine::RectTransform* rect = icon->rectTransform()) {
            rect->SetAnchoredPosition(withCount ? kIconBesideCount : engine::Vector2{0.0f, 0.0f});
        }
    }
}

void WatchAdPanel::OnWatchAdBtnClick() {
    // The local pointer keeps the record alive through the callback, even if that callback shows
    // the panel again and _Data is replaced.
    const std::shared_ptr<WatchAdPanelData> offer = _Data;
    if (!offer) return;
    if (offer->okcallback) {
        const std::function<void()> ok = offer->okcallback;
        ok();
        UIMgr::ClosePanel<WatchAdPanel>();
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::E("No advertisements to show for the offer " + offer->content);
        return;
    }
    // The result may come much later. The panel is looked up again through its Ref at that time,
    // while the captured offer keeps the record alive until then.
    ads->ShowAd([self = engine::Ref<WatchAdPanel>(this), offer](bool watched) {
        if (WatchAdPanel* panel = self.Get()) panel->OnAdResult(offer, watched);
    });
}

// The offers are compared as pointers, so a new record with the same texts still counts as another
// offer. The checks on the object and on UIMgr turn away a panel that still exists but is hidden
// or is no longer the one UIMgr knows.
void WatchAdPanel::OnAdResult(const std::shared_ptr<WatchAdPanelData>& offer, bool watched) {
    // The offer the advertisement was shown for must still be the one on screen.
    if (!watched || offer != _Data || !gameObject() || !gameObject()->activeSelf() ||
        UIMgr::GetPanel<WatchAdPanel>() != this) {
        return;
    }
    const std::function<void(bool)> callback = offer->callback;
    if (callback) callback(true);
    UIMgr::ClosePanel<WatchAdPanel>();
}

void WatchAdPanel::OnBackBtnClick() { UIMgr::ClosePanel<WatchAdPanel>(); }

void WatchAdPanel::ClearUIComponents() {
    using Listener = engine::Button::ClickListener;
    // Bind builds a new listener here; it matches the one from InitUI by object and method. This
    // has to happen before the references below are emptied, or the buttons could no longer be
    // reached.
    if (engine::Button* button = watchAdBtn.Get()) {
        UGUIHelper::RemoveListener(button, Listener::Bind(this, &WatchAdPanel::OnWatchAdBtnClick));
    }
    if (engine::Button* button = backBtn.Get()) {
        UGUIHelper::RemoveListener(button, Listener::Bind(this, &WatchAdPanel::OnBackBtnClick));
    }
    backBtn = nullptr;
    watchAdBtn = nullptr;
    title = nullptr;
    content = nullptr;
    count = nullptr;
    desc = nullptr;
    item = nullptr;
}

void WatchAdPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("WatchAdPanel does not take messages: " + std::to_string(eventId));
}

void WatchAdPanel::Deserialize(const engine::ComponentFields& fields) {
    UIPanel::Deserialize(fields);
    fields.ReadRef("backBtn", backBtn);
    fields.ReadRef("watchAdBtn", watchAdBtn);
    fields.ReadRef("title", title);
    fields.ReadRef("content", content);
    fields.ReadRef("count", count);
    fields.ReadRef("desc", desc);
    fields.ReadRef("item", item);
}
