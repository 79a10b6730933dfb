/*
 * Keeps panels in per-layer lists and turns their order into sort numbers and sibling positions.
 * InitLayer has to run first, since it creates the roots and sets the starting counters. SetLayer
 * and OnUIPanelHide then move a panel between lists and roots, taking it out of its old list
 * before adding it to the new one. Counters grow with each added panel, and SortAllUIPanel later
 * closes the gaps, renumbering from the base values. The lists hold references that can expire, so
 * readers check or prune them.
 */
#include "framework/layer/KLayerLogic.h"

#include <algorithm>
#include <string>

#include "engine/core/object/Layers.h"
#include "framework/layer/CanvasAdapt.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"
#include "framework/panel/UIPanel.h"

namespace {

struct RootLayout {
    const char* name;
    bool adapt;
};

// Sibling order under the root canvas, back to front.
constexpr RootLayout kRoots[] = {
    {"HideLayer", false}, {"BottomLayer", false}, {"Level1", true}, {"Level2", true},
    {"TopMenu", true},    {"Level3", true},       {"Guide", true},  {"TopLayer", true},
};

// Shares the level + 2 formula of CommonSlotOf, so Level1 lands in slot 2.
constexpr int kLevel1Slot = static_cast<int>(UILevel::Level1) + 2;

// An expired entry counts as HIDE_INDEX (-10), which sorts it in front of panels that have a real
// number, as the lowest of those is 20.
bool BySortIndex(const engine::Ref<UIPanel>& a, const engine::Ref<UIPanel>& b) {
    const UIPanel* left = a.Get();
    const UIPanel* right = b.Get();
    const int leftIndex = left ? left->LayerSortIndex() : KLayerLogic::HIDE_INDEX;
    const int rightIndex = right ? right->LayerSortIndex() : KLayerLogic::HIDE_INDEX;
    return leftIndex < rightIndex;
}

}  // namespace

// Bg, AnimationUnderPage, Level1, Toast, Forward and any unknown number share the Lv1 list;
// RootFor builds on this and puts them under the Level1 root.
AutoLayerTag KLayerLogic::TagOf(int level) {
    switch (static_cast<UILevel>(level)) {
        case UILevel::AlwayBottom: return AutoLayerTag::Bottom;
        case UILevel::TopMenu: return AutoLayerTag::TopMenu;
        case UILevel::Level2: return AutoLayerTag::Lv2;
        case UILevel::Level3: return AutoLayerTag::Lv3;
        case UILevel::Guide: return AutoLayerTag::Guide;
        case UILevel::AlwayTop: return AutoLayerTag::Top;
        default: return AutoLayerTag::Lv1;
    }
}

// The offset of 2 brings the lowest shared level, Bg (-2), to slot 0, and Toast (5) reaches the
// last slot, 7. Forward (6) would need slot 8 and gets -1; TopMenu (1) gets -1 because it has a
// list of its own.
int KLayerLogic::CommonSlotOf(int level) {
    const int slot = level + 2;
    if (TagOf(level) != AutoLayerTag::Lv1 || slot < 0 || slot >= 8) return -1;
    return slot;
}

engine::Transform* KLayerLogic::RootFor(int level) const {
    switch (TagOf(level)) {
        case AutoLayerTag::Bottom: return mAlwayBottomLayer.Get();
        case AutoLayerTag::TopMenu: return mTopMenuLayer.Get();
        case AutoLayerTag::Lv2: return mLevel2Layer.Get();
        case AutoLayerTag::Lv3: return mLevel3Layer.Get();
        case AutoLayerTag::Guide: return mGuideLayer.Get();
        case AutoLayerTag::Top: return mAlwayTopLayer.Get();
        default: return mLevel1Layer.Get();
    }
}

engine::Transform* KLayerLogic::LayerRoot(UILevel level) const { return RootFor(static_cast<int>(level)); }

void KLayerLogic::InitailRectTrans(engine::RectTransform* rect, bool adapt) {
    if (!rect) return;
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    rect->SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // Offsets are measured from the anchors, so they are zeroed again once the anchors span the
    // parent; this makes the edges coincide with the parent's.
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    rect->SetLocalScale(engine::Vector3::One());
    if (engine::GameObject* object = rect->gameObject()) {
        object->SetLayer(engine::Layers::NameToLayer("UI"));
        object->GetOrAddComponent<CanvasAdapt>();
    }
    // This has to come last, because it overwrites the zero offsets with the status-bar inset.
    CanvasAdapt::InitCanvas(rect, adapt);
}

// Slots lie 100000 apart: slot 2 starts at 300010, so its first panel gets 300020. With steps of
// 10, about 10000 additions fit before a slot reaches the next one's range. Slot 7 starts at
// 800010, still below TOP_INDEX.
void KLayerLogic::ResetCommOrder() {
    for (std::size_t i = 0; i < mCommOrder.size(); ++i) mCommOrder[i] = COMM_INDEX + 100000 * static_cast<int>(i);
}

void KLayerLogic::InitLayer(engine::Transform* parent) {
    // The entries must stay in the same order as kRoots, because both loops pair a root with its
    // name, inset flag and sibling index by position.
    engine::Ref<engine::Transform>* slots[] = {&mHideLayer,   &mAlwayBottomLayer, &mLevel1Layer, &mLevel2Layer,
                                               &mTopMenuLayer, &mLevel3Layer,      &mGuideLayer,  &mAlwayTopLayer};
    for (std::size_t i = 0; i < std::size(kRoots); ++i) {
        engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(kRoots[i].name, parent);
        *slots[i] = root->transform();
    }
    for (std::size_t i = 0; i < std::size(kRoots); ++i) {
        engine::Transform* root = slots[i]->Get();
        if (!root) continue;
        root->SetSiblingIndex(static_cast<int>(i));
        InitailRectTrans(dynamic_cast<engine::RectTransform*>(root), kRoots[i].adapt);
    }
    if (engine::Transform* hidden = mHideLayer.Get()) {
        if (engine::GameObject* object = hidden->gameObject()) object->SetActive(false);
    }
    // The counters are zero until this call, and a Level1 panel added earlier would get 10 instead
    // of 300020.
    ResetCommOrder();
}

bool KLayerLogic::InList(AutoLayerTag tag, const UIPanel* panel) const {
    auto found = mUILayerMap.find(tag);
    if (found == mUILayerMap.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [panel](const auto& entry) { return entry.Get() == panel; });
}

void KLayerLogic::AddUIPanel(AutoLayerTag tag, int level, UIPanel* panel) {
    mUILayerMap[tag].emplace_back(panel);
    switch (tag) {
        case AutoLayerTag::Top:
            mTopOrder += mNormalPadding;
            panel->SetLayerSortIndex(mTopOrder);
            break;
        case AutoLayerTag::Lv1: {
            // Levels without a slot of their own are ordered with the full screens.
            int slot = CommonSlotOf(level);
            if (slot < 0) slot = kLevel1Slot;
            // The counter is raised before it is used, so the newest panel has the highest number
            // in its slot yet stays below panels in higher slots.
            mCommOrder[static_cast<std::size_t>(slot)] += mNormalPadding;
            panel->SetLayerSortIndex(mCommOrder[static_cast<std::size_t>(slot)]);
            break;
        }
        case AutoLayerTag::Bottom:
            mBottomOrder += mNormalPadding;
            panel->SetLayerSortIndex(mBottomOrder);
            break;
        // Lv2, Lv3, Guide and TopMenu panels carry HIDE_INDEX while visible. SortAllUIPanel
        // therefore looks for that value in the other three lists alone.
        default: panel->SetLayerSortIndex(HIDE_INDEX); break;
    }
}

void KLayerLogic::SetLayer(int level, UIPanel* panel) {
    if (!panel) return;
    panel->SetUILayerType(level);
    // Removal comes before adding, so a panel that is set to a layer twice still has one entry.
    RemoveUILayer(panel, level);
    AddUIPanel(TagOf(level), level, panel);
    panel->transform()->SetParent(RootFor(level), false);
    InitailRectTrans(panel->gameObject()->GetOrAddComponent<engine::RectTransform>(), false);
}

// The panel's stored level is left as it is, because OnUIPanelShow reads it to find the way back.
void KLayerLogic::OnUIPanelHide(UIPanel* panel) {
    if (!panel) return;
    RemoveUILayer(panel, kStoredLevel);
    mUILayerMap[AutoLayerTag::Hide].emplace_back(panel);
    panel->SetLayerSortIndex(HIDE_INDEX);
    panel->transform()->SetParent(mHideLayer.Get(), false);
    InitailRectTrans(panel->gameObject()->GetOrAddComponent<engine::RectTransform>(), false);
}

// A panel that isn't parked keeps its place and number. A parked one goes through SetLayer and so
// returns as the newest of its list.
void KLayerLogic::OnUIPanelShow(UIPanel* panel) {
    if (!panel || !InList(AutoLayerTag::Hide, panel)) return;
    SetLayer(panel->UILayerType(), panel);
}

// The level has no influence: all lists are searched, and expired entries are dropped on the way.
void KLayerLogic::RemoveUILayer(UIPanel* panel, int level) {
    (void)level;
    if (!panel) return;
    bool found = false;
    for (auto& [tag, list] : mUILayerMap) {
        const auto removed =
            std::erase_if(list, [panel](const auto& entry) { return !entry || entry.Get() == panel; });
        found = found || removed > 0;
    }
    if (found) Log::I(panel->name());
}

void KLayerLogic::Prune() {
    for (auto& [tag, list] : mUILayerMap) std::erase_if(list, [](const auto& entry) { return !entry; });
}

std::vector<UIPanel*> KLayerLogic::Panels(AutoLayerTag tag) const {
    std::vector<UIPanel*> panels;
    auto found = mUILayerMap.find(tag);
    if (found == mUILayerMap.end()) return panels;
    for (const auto& entry : found->second) {
        if (UIPanel* panel = entry.Get()) panels.push_back(panel);
    }
    return panels;
}

// Renumbers without gaps while keeping the relative order: bottom panels at 20, 50 and 90 become
// 20, 30 and 40. The counter ends at 40, so the next added panel gets 50.
void KLayerLogic::SortList(AutoLayerTag tag, int& counter, int start) {
    auto found = mUILayerMap.find(tag);
    if (found == mUILayerMap.end()) return;
    PanelList& list = found->second;
    std::stable_sort(list.begin(), list.end(), BySortIndex);
    counter = start;
    for (std::size_t i = 0; i < list.size(); ++i) {
        counter += mNormalPadding;
        if (UIPanel* panel = list[i].Get()) panel->SetSiblingIndexAndNewLayerIndex(static_cast<int>(i), counter);
    }
}

void KLayerLogic::SortAllUIPanel() {
    Log::I("Sortting");
    Prune();
    ToHideList.clear();
    // A panel in one of these lists with HIDE_INDEX was marked for hiding by its number, so it is
    // collected first and hidden before the renumbering.
    for (AutoLayerTag tag : {AutoLayerTag::Bottom, AutoLayerTag::Top, AutoLayerTag::Lv1}) {
        for (UIPanel* panel : Panels(tag)) {
            if (panel->LayerSortIndex() == HIDE_INDEX) ToHideList.emplace_back(panel);
        }
    }
    if (!ToHideList.empty()) {
        // The batch moves to a local list, so the loop stays valid if HideUI leads to changes in
        // ToHideList or the order lists.
        const PanelList toHide = std::move(ToHideList);
        ToHideList.clear();
        for (const auto& entry : toHide) {
            KUIManager* manager = KUIManager::Existing();
            if (manager && entry) manager->HideUI(entry->name());
        }
        Prune();
    }
    SortList(AutoLayerTag::Bottom, mBottomOrder, BOTTOM_INDEX);
    SortList(AutoLayerTag::Top, mTopOrder, TOP_INDEX);
    auto found = mUILayerMap.find(AutoLayerTag::Lv1);
    if (found == mUILayerMap.end()) return;
    PanelList& list = found->second;
    std::stable_sort(list.begin(), list.end(), BySortIndex);
    // The counters restart together, then each panel draws from its own slot while the sibling
    // index runs through the whole list. One Bg and two Level1 panels get 100020, 300020 and
    // 300030 with siblings 0, 1 and 2.
    ResetCommOrder();
    for (std::size_t i = 0; i < list.size(); ++i) {
        UIPanel* panel = list[i].Get();
        if (!panel) continue;
        int slot = CommonSlotOf(panel->UILayerType());
        if (slot < 0) slot = kLevel1Slot;
        int& counter = mCommOrder[static_cast<std::size_t>(slot)];
        counter += mNormalPadding;
        panel->SetSiblingIndexAndNewLayerIndex(static_cast<int>(i), counter);
    }
}

// Counts direct children of the root by their own active flag, not list entries, so HideLevel does
// not change the result. Levels outside the switch give 0.
int KLayerLogic::GetPanelCount(int level) const {
    const auto countActive = [](const engine::Ref<engine::Transform>& root, bool skipGuide) {
        int count = 0;
        engine::Transform* transform = root.Get();
        if (!transform) return count;
        for (int i = 0; i < transform->childCount(); ++i) {
            engine::GameObject* child = transform->GetChild(i)->gameObject();
            if (!child->activeSelf()) continue;
            if (skipGuide && child->name().find("GuidePanel") != std::string::npos) continue;
            ++count;
        }
        return count;
    };
    switch (static_cast<UILevel>(level)) {
        case UILevel::Level1: return countActive(mLevel1Layer, false);
        case UILevel::Level2: return countActive(mLevel2Layer, false);
        case UILevel::Level3: return countActive(mLevel3Layer, true);
        case UILevel::AlwayTop: return countActive(mAlwayTopLayer, true);
        default: return 0;
    }
}

void KLayerLogic::ShowLevel(UILevel level) {
    if (level != UILevel::Level1 && level != UILevel::Level2 && level != UILevel::Level3) return;
    if (engine::Transform* root = LayerRoot(level)) root->gameObject()->SetActive(true);
}

void KLayerLogic::HideLevel(UILevel level) {
    if (level != UILevel::Level1 && level != UILevel::Level2 && level != UILevel::Level3) return;
    if (engine::Transform* root = LayerRoot(level)) root->gameObject()->SetActive(false);
}

void KLayerLogic::HideAllPanelByLevel(UILevel level) {
    if (level != UILevel::Level2) return;
    auto found = mUILayerMap.find(AutoLayerTag::Lv2);
    if (found == mUILayerMap.end()) return;
    // Works on a copy, because hiding a panel may lead to OnUIPanelHide, which erases from the
    // stored list.
    const PanelList panels = found->second;
    for (const auto& entry : panels) {
        KUIManager* manager = KUIManager::Existing();
        if (manager && entry) manager->HideUI(entry->name());
    }
}

// Empties the lists and restarts the numbering; the panels themselves keep their parents and their
// old sort numbers.
void KLayerLogic::ClearUILayerMap() {
    mBottomOrder = BOTTOM_INDEX;
    mTopOrder = TOP_INDEX;
    ResetCommOrder();
    mUILayerMap.clear();
}

// Unlike ClearUILayerMap, this leaves the counters where they stand.
void KLayerLogic::UnInit() {
    ToHideList.clear();
    mUILayerMap.clear();
}
