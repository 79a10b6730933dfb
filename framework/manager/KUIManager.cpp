/*
 * Keeps the open panels by name and takes them through loading, showing, hiding and closing. Two
 * helpers follow these steps: the layer logic, which places panels by level, and the panel stack,
 * which is told what is shown and hidden, so a new step has to keep all three in agreement.
 * Sorting is put off: changes mark the order as dirty, and the next Update or LateUpdate sorts
 * once for all of them. Registry entries are references that read as null once their panel is
 * gone, and lookups drop such entries.
 */
#include "framework/manager/KUIManager.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIPanelStack.h"
#include "framework/panel/KMgrID.h"
#include "framework/singleton/MonoSingletonProperty.h"
#include "framework/util/StringExtention.h"

engine::Ref<KUIManager>& KUIManager::StoredInstance() {
    static engine::Ref<KUIManager> instance;
    return instance;
}

// Takes over only the camera and canvas references. The registry and the layer logic are left out,
// so a copy does not start with the original's panels.
KUIManager::KUIManager(const KUIManager& other)
    : KMgrBehaviour(other),
      mUICamera(other.mUICamera),
      mCanvas(other.mCanvas),
      mCanvasScaler(other.mCanvasScaler),
      mGraphicRaycaster(other.mGraphicRaycaster) {}

// Does not create a manager, unlike Instance, which suits teardown code that must not bring one
// back.
KUIManager* KUIManager::Existing() { return StoredInstance().Get(); }

// Tries the stored manager, then one already in the scene, and only then builds one from the root
// template. Null without a current application, or when the singleton call yields nothing.
KUIManager* KUIManager::Instance() {
    engine::Ref<KUIManager>& stored = StoredInstance();
    if (KUIManager* manager = stored.Get()) return manager;
    if (KUIManager* found = engine::FindObjectOfType<KUIManager>(true)) {
        stored = found;
        return found;
    }
    engine::Application* application = engine::Application::TryCurrent();
    if (!application) return nullptr;
    // A template that fails to load does not end the attempt: the singleton call below still runs.
    if (engine::GameObject* original = application->resources().LoadTemplate(kRootTemplate)) {
        engine::Instantiate(original);
    }
    KUIManager* manager = MonoSingletonProperty<KUIManager>::Instance();
    if (!manager) return nullptr;
    stored = manager;
    manager->gameObject()->SetName(std::string(kRootTemplate));
    engine::DontDestroyOnLoad(manager->gameObject());
    return manager;
}

void KUIManager::UnInit() {
    KUIPanelStack::UnInit();
    KUIManager* manager = Existing();
    // Emptied before the object is destroyed, so Existing no longer hands out a manager that is
    // being torn down.
    StoredInstance() = nullptr;
    if (!manager) return;
    if (KLayerLogic* layers = manager->LayerLogic()) layers->UnInit();
    manager->mAllUI.clear();
    // Makes OnPanelDestroyed return at once for panels that go down with the root object.
    manager->mTearingDown = true;
    engine::DestroyImmediate(manager->gameObject());
}

void KUIManager::OnSingletonInit() { Log::I("KUIManager Init"); }

int KUIManager::SetupMgrId() { return KMgrID::UI; }

void KUIManager::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("mUICamera", mUICamera);
    fields.ReadRef("mCanvas", mCanvas);
    fields.ReadRef("mCanvasScaler", mCanvasScaler);
    fields.ReadRef("mGraphicRaycaster", mGraphicRaycaster);
}

void KUIManager::Awake() {
    mLayerLogic = gameObject()->GetOrAddComponent<KLayerLogic>();
    // Layers hang under the canvas where one is set, otherwise under the manager itself.
    engine::Transform* parent = mCanvas ? mCanvas->transform() : transform();
    mLayerLogic->InitLayer(parent);
    KUIPanelStack::Instance();
}

void KUIManager::OnDestroy() {
    mTearingDown = true;
    // Only the stored manager clears the reference; a duplicate being destroyed must not
    // disconnect the live one.
    if (StoredInstance().Get() == this) StoredInstance() = nullptr;
    KMgrBehaviour::OnDestroy();
}

void KUIManager::Update() {
    if (mReSetLayerIndexDirty) ReSortUILayer();
}

// Catches changes made after Update ran, so they are sorted in the same frame.
void KUIManager::LateUpdate() {
    if (mReSetLayerIndexDirty) ReSortUILayer();
}

void KUIManager::ReSortUILayer() {
    // Reset before sorting: a change marked during the sort then leads to another sort and is not
    // lost.
    mReSetLayerIndexDirty = false;
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->SortAllUIPanel();
}

// The name is cut once and then served from the cache; the returned reference holds as long as its
// entry stays in the map.
const std::string& KUIManager::ShortNameOf(const std::string& fullName) {
    auto found = mFullname4UIBehaviourName.find(fullName);
    if (found != mFullname4UIBehaviourName.end()) return found->second;
    return mFullname4UIBehaviourName.emplace(fullName, StringExtention::FindLastIndexOfAfter(fullName, "::"))
        .first->second;
}

UIPanel* KUIManager::GetUI(const std::string& name) {
    auto found = mAllUI.find(name);
    if (found == mAllUI.end()) return nullptr;
    if (UIPanel* panel = found->second.Get()) return panel;
    mAllUI.erase(found);
    return nullptr;
}

// Searches all entries by pointer. An unregistered panel gives an empty name, on which the pointer
// forms of HideUI and CloseUI do nothing.
std::string KUIManager::NameOf(const UIPanel* panel) const {
    for (const auto& [name, entry] : mAllUI) {
        if (entry.Get() == panel) return name;
    }
    return {};
}

// An unknown name is loaded, registered and shown; a hidden panel is shown again with the new
// data; a panel already active is returned untouched, its data and fade arguments ignored. Without
// a prefab path, the path is the template folder followed by the name.
UIPanel* KUIManager::OpenUI(const std::string& name, UILevel level, const UIDataPtr& data,
                            std::string_view assetBundleName, std::string_view prefabPath, bool fade) {
    std::string path(prefabPath);
    if (path.empty()) {
        path = std::string(kUITemplateFolder) + name;
        Log::I(path);
    }
    UIPanel* panel = GetUI(name);
    if (!panel) {
        panel = CreateUI(path, level, data, assetBundleName, name);
        if (!panel) return nullptr;
        panel->Show(data, fade);
        if (KUIPanelStack* stack = KUIPanelStack::Instance()) stack->OnShowUI(static_cast<int>(level), panel, name);
        ReSetLayerIndexDirty();
        return panel;
    }
    if (!panel->gameObject()->activeSelf()) {
        if (KLayerLogic* layers = mLayerLogic.Get()) layers->OnUIPanelShow(panel);
        panel->Show(data, fade);
        if (KUIPanelStack* stack = KUIPanelStack::Instance()) stack->OnShowUI(static_cast<int>(level), panel, name);
        ReSetLayerIndexDirty();
    }
    return panel;
}

UIPanel* KUIManager::CreateUI(const std::string& prefabPath, UILevel level, const UIDataPtr& data,
                              std::string_view assetBundleName, const std::string& name) {
    if (UIPanel* registered = GetUI(name)) return registered;
    UIPanel* panel = CreateUIObj(prefabPath, level, assetBundleName);
    if (!panel) return nullptr;
    // Registered before Init, so code run by Init that looks the name up finds this panel and does
    // not create a second.
    mAllUI[name] = panel;
    panel->Init(data);
    return panel;
}

UIPanel* KUIManager::CreateUIObj(const std::string& prefabPath, UILevel level, std::string_view assetBundleName) {
    if (UIPanel* registered = GetUI(prefabPath)) {
        Log::W("{0}: already exist", prefabPath);
        return registered;
    }
    UIPanel* panel = UIPanel::Load(prefabPath, assetBundleName);
    if (!panel) return nullptr;
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->SetLayer(level, panel);
    ReSetLayerIndexDirty();
    panel->gameObject()->SetName(StringExtention::FindLastIndexOfAfter(prefabPath, "/"));
    return panel;
}

void KUIManager::HideUI(const std::string& name) {
    UIPanel* panel = GetUI(name);
    // An inactive panel stops here, so the layers and the stack are not told twice about one
    // hiding.
    if (!panel || !panel->gameObject()->activeSelf()) return;
    panel->Hide();
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->OnUIPanelHide(panel);
    ReSetLayerIndexDirty();
    if (KUIPanelStack* stack = KUIPanelStack::Instance()) stack->OnHideUI(name, panel);
}

void KUIManager::HideUI(UIPanel* panel) {
    const std::string name = NameOf(panel);
    if (!name.empty()) HideUI(name);
}

void KUIManager::CloseUI(const std::string& name) {
    UIPanel* panel = GetUI(name);
    if (!panel) return;
    panel->Close(true);
    // With the entry gone, the next OpenUI of this name loads a new panel.
    mAllUI.erase(name);
    if (KUIPanelStack* stack = KUIPanelStack::Instance()) stack->RemoveUI(name, panel);
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->RemoveUILayer(panel, panel->UILayerType());
    ReSetLayerIndexDirty();
}

void KUIManager::CloseUI(UIPanel* panel) {
    // NameOf returns a copy, which matters because CloseUI erases the entry the name came from
    // while still using it.
    const std::string name = NameOf(panel);
    if (!name.empty()) CloseUI(name);
}

// Shows only a registered panel, without data and with the fade flag set. Unlike OpenUI, it does
// not load one and does not check whether the panel is already active.
void KUIManager::ShowUI(const std::string& name) {
    UIPanel* panel = GetUI(name);
    if (!panel) return;
    panel->Show(nullptr, true);
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->OnUIPanelShow(panel);
    ReSetLayerIndexDirty();
    if (KUIPanelStack* stack = KUIPanelStack::Instance()) stack->OnShowUI(panel->UILayerType(), panel, name);
}

void KUIManager::CloseAllUI() {
    std::map<std::string, engine::Ref<UIPanel>> all;
    // The registry is emptied before any panel is destroyed, so panels reporting their end cannot
    // change the map this loop walks.
    all.swap(mAllUI);
    for (const auto& [name, entry] : all) {
        if (UIPanel* panel = entry.Get()) engine::Destroy(panel->gameObject());
    }
    // Existing is used because a stack need not be created just to be cleared.
    if (KUIPanelStack* stack = KUIPanelStack::Existing()) stack->ClearStack();
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->ClearUILayerMap();
}

int KUIManager::GetLevelCount(UILevel level) const {
    const KLayerLogic* layers = mLayerLogic.Get();
    return layers ? layers->GetPanelCount(level) : 0;
}

// The answer comes from the stack, not the registry; null while no stack exists.
UIPanel* KUIManager::GetLastPanel(UILevel level) {
    KUIPanelStack* stack = KUIPanelStack::Existing();
    return stack ? stack->GetLastUI(static_cast<int>(level)) : nullptr;
}

void KUIManager::ShowLevel(UILevel level) {
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->ShowLevel(level);
}

void KUIManager::HideLevel(UILevel level) {
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->HideLevel(level);
}

void KUIManager::HideAllPanelByLevel(UILevel level) {
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->HideAllPanelByLevel(level);
}

void KUIManager::SetResolution(int width, int height, float match) {
    if (engine::CanvasScaler* scaler = mCanvasScaler.Get()) {
        scaler->SetReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
        scaler->SetMatchWidthOrHeight(match);
    }
}

void KUIManager::SetMatchOnWidthOrHeight(float match) {
    if (engine::CanvasScaler* scaler = mCanvasScaler.Get()) scaler->SetMatchWidthOrHeight(match);
}

// Cleans up after a panel destroyed without CloseUI, which would otherwise leave its entries
// behind. During teardown it does nothing, as the registry and layers go as a whole.
void KUIManager::OnPanelDestroyed(UIPanel* panel) {
    if (mTearingDown || !panel) return;
    std::string registeredAs;
    for (auto it = mAllUI.begin(); it != mAllUI.end();) {
        // Entries whose panel is already gone are swept out in the same pass, but only this
        // panel's own entry supplies the name for the stack.
        if (it->second.Get() == panel || !it->second) {
            if (it->second.Get() == panel) registeredAs = it->first;
            it = mAllUI.erase(it);
        } else {
            ++it;
        }
    }
    if (KUIPanelStack* stack = KUIPanelStack::Existing()) {
        // A panel without an entry, for instance after CloseAllUI emptied the registry, is
        // reported under its object name.
        stack->Forget(registeredAs.empty() ? panel->name() : registeredAs, panel);
    }
    if (KLayerLogic* layers = mLayerLogic.Get()) layers->RemoveUILayer(panel, KLayerLogic::kStoredLevel);
    ReSetLayerIndexDirty();
}
