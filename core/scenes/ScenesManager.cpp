/*
 * Tracks scene loading in parallel vectors indexed by place: a name, a settled flag, a fallback
 * flag and a pending operation. LoadRoutine starts the loads, and the loaded callback matches each
 * reported scene to its place by name before RecordPlace hides its roots and collects its objects.
 * Success and final failure both end in Settle, which leads to the done action after the last
 * place. SetScene later finds the scene to show through the same names.
 */
#include "core/scenes/ScenesManager.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/tables/models/EnvResModel.h"
#include "core/world/EnvResLookup.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "engine/core/app/Application.h"
#include "engine/core/routine/Waits.h"
#include "framework/log/Log.h"

namespace {

constexpr const char* kMainScene = "Main";

// The scene name of a place in an EnvRes row.
std::string PlaceScene(const EnvRes& row, int place) {
    switch (place) {
        case 0: return row.front;
        case 1: return row.house;
        case 2: return row.backyard;
        default: return {};
    }
}

std::string PlaceAmbient(const EnvRes& row, int place) {
    switch (place) {
        case 0: return row.frontBGM;
        case 1: return row.houseBGM;
        case 2: return row.backyardBGM;
        default: return {};
    }
}

engine::SceneManager* Scenes() {
    engine::Application* application = engine::Application::TryCurrent();
    return application ? &application->sceneManager() : nullptr;
}

}  // namespace

void ScenesManager::OnSingletonInit() {
    ActivedScenes.clear();
    sceneCameras.clear();
    sceneObj.clear();
    frontSceneObj.clear();
    settled_.clear();
    triedFallback_.clear();
    operations_.clear();
    loadedCount = 0;
    needCount = 0;
    if (engine::SceneManager* scenes = Scenes()) {
        mainScene = scenes->GetSceneByName(kMainScene);
        // The "or" keeps an earlier subscription on record when this add returns false;
        // Unsubscribe relies on the flag.
        subscribed_ = scenes->AddSceneLoaded(LoadedHandler()) || subscribed_;
    }
}

// Lambdas cannot be compared, so the handler is identified by this object and a fixed name. That
// lets Unsubscribe pass a freshly built one.
engine::SceneManager::SceneLoadedHandler ScenesManager::LoadedHandler() {
    return engine::SceneManager::SceneLoadedHandler::Keyed(
        this, "ScenesManager.OnSceneLoaded",
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void ScenesManager::PreLoadSceneAsync(std::vector<std::string> names, std::function<void()> done) {
    // A second preload replaces the first one's bookkeeping; its routine goes with it.
    StopAllCoroutines();
    needCount = static_cast<int>(names.size());
    SceneLoadedCompleted = std::move(done);
    completed_ = false;
    // Names stay blank until StartLoad fills them, so the duplicate check sees only places already
    // started: for A, B, A it is place 2 that fails.
    ActivedScenes.assign(names.size(), std::string());
    sceneCameras.assign(names.size(), engine::Ref<engine::Camera>());
    settled_.assign(names.size(), false);
    triedFallback_.assign(names.size(), false);
    operations_.assign(names.size(), nullptr);
    // With no places the test for "all settled" holds at once, so done runs inside this call.
    if (names.empty()) {
        CheckCompleted();
        return;
    }
    StartCoroutine(LoadRoutine(std::move(names)));
}

// The names are taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Routine ScenesManager::LoadRoutine(std::vector<std::string> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        co_await engine::WaitForEndOfFrame{};
        const int place = static_cast<int>(i);
        if (std::find(ActivedScenes.begin(), ActivedScenes.end(), names[i]) != ActivedScenes.end()) {
            // Loading a scene twice would leave two copies of its objects and
            // a place index that names the first; the place is settled as failed.
            Log::E("Already exsit scene " + names[i]);
            LoadFailed(place, names[i]);
            continue;
        }
        if (!StartLoad(place, names[i])) LoadFailed(place, names[i]);
    }
    // Loads the engine could not build never report as loaded; they are
    // found here and settled so that the done action still comes.
    while (!completed_) {
        co_await engine::NextFrame{};
        for (std::size_t place = 0; place < operations_.size(); ++place) {
            const engine::SceneOperationPtr operation = operations_[place];
            // A finished operation that has a scene is left to OnSceneLoaded; only one without a
            // scene is a failure.
            if (settled_[place] || !operation || !operation->IsDone() || operation->scene()) continue;
            // The slot is cleared before LoadFailed, which may store the fallback's operation in
            // it.
            operations_[place] = nullptr;
            LoadFailed(static_cast<int>(place), operation->sceneName());
        }
    }
}

bool ScenesManager::StartLoad(int place, const std::string& name) {
    engine::SceneManager* scenes = Scenes();
    if (!scenes || name.empty()) return false;
    // The name is stored first so that OnSceneLoaded can match the scene even if the load reports
    // before the call returns.
    ActivedScenes[static_cast<std::size_t>(place)] = name;
    engine::SceneOperationPtr operation = scenes->LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    operations_[static_cast<std::size_t>(place)] = operation;
    return operation != nullptr;
}

// Gives a place one second chance. If place 1 fails, the fallback row's house scene is started and
// the place stays unsettled; if that fails too, the flag sends it on to be emptied and settled.
void ScenesManager::LoadFailed(int place, const std::string& name) {
    const auto slot = static_cast<std::size_t>(place);
    if (slot >= settled_.size() || settled_[slot]) return;
    Log::E("Place " + std::to_string(place) + " cannot show scene '" + name + "'");
    if (!triedFallback_[slot]) {
        triedFallback_[slot] = true;
        if (const EnvRes* fallback = EnvResModel::Instance().GetEnvResById(EnvResLookup::kFallbackId)) {
            const std::string other = PlaceScene(*fallback, place);
            // A scene held by another place is not used, since PlaceOf would credit its load to
            // the first place with that name.
            const bool taken = std::find(ActivedScenes.begin(), ActivedScenes.end(), other) != ActivedScenes.end();
            if (!other.empty() && other != name && !taken) {
                Log::W("Place {0} falls back to scene {1}", place, other);
                if (StartLoad(place, other)) return;
            }
        }
    }
    Log::E("Place " + std::to_string(place) + " has no scene");
    // The blank name makes SetScene treat the place as empty and keeps a late load from matching
    // it.
    ActivedScenes[slot].clear();
    Settle(place);
}

void ScenesManager::Settle(int place) {
    settled_[static_cast<std::size_t>(place)] = true;
    CheckCompleted();
}

// Runs after each settled place; completed_ keeps done from running twice and also ends the
// polling loop in LoadRoutine.
void ScenesManager::CheckCompleted() {
    if (completed_) return;
    if (!std::all_of(settled_.begin(), settled_.end(), [](bool settled) { return settled; })) return;
    completed_ = true;
    // The done action may restart the game; it runs last.
    if (SceneLoadedCompleted) {
        // The action runs from a copy because it may reach UnInit, which clears the member while
        // the action is still executing.
        const std::function<void()> done = SceneLoadedCompleted;
        done();
    }
}

int ScenesManager::PlaceOf(const std::string& sceneName) const {
    // Emptied places hold blank names, so a blank search would otherwise match one of them.
    if (sceneName.empty()) return -1;
    const auto it = std::find(ActivedScenes.begin(), ActivedScenes.end(), sceneName);
    return it == ActivedScenes.end() ? -1 : static_cast<int>(it - ActivedScenes.begin());
}

void ScenesManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
    (void)mode;
    const int place = PlaceOf(scene.name());
    // Scenes that belong to no place, such as the main one, and repeated reports for a settled
    // place are ignored.
    if (place < 0 || settled_[static_cast<std::size_t>(place)]) return;
    // Counts reports rather than successes: an invalid scene counts, and so does its fallback when
    // it arrives.
    ++loadedCount;
    operations_[static_cast<std::size_t>(place)] = nullptr;
    if (!scene.IsValid()) {
        Log::E("Get a error scene : " + scene.name());
        LoadFailed(place, scene.name());
        return;
    }
    RecordPlace(place, scene);
    Settle(place);
}

void ScenesManager::RecordPlace(int place, engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        if (!root) continue;
        // Roots stay hidden until SetScene shows the place.
        root->SetActive(false);
        // Inactive children have to be included because the root has just been switched off.
        for (engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>(true)) {
            if (camera->gameObject()->name() != "Camera") continue;
            auto& slot = sceneCameras[static_cast<std::size_t>(place)];
            // The first camera named "Camera" wins; later roots do not replace it.
            if (!slot) slot = camera;
            break;
        }
        if (root->name() == "Event") {
            engine::Transform* wood = root->transform()->Find("Wood");
            engine::Transform* merchant = root->transform()->Find("Merchant/Merchant_click");
            // The getters read these four by position, so a child that is not found still takes
            // its slot as null.
            sceneObj.emplace_back(wood);
            sceneObj.emplace_back(root->transform()->Find("Animal"));
            sceneObj.emplace_back(merchant);
            sceneObj.emplace_back(root->transform()->Find("Merchant/Pop/popbg"));
            // These two are switched off themselves, so activating the root later does not bring
            // them up.
            if (wood) wood->gameObject()->SetActive(false);
            if (merchant) merchant->gameObject()->SetActive(false);
        } else if (root->name() == "FrontEvent") {
            frontSceneObj.emplace_back(root->transform()->Find("KR"));
        }
    }
}

void ScenesManager::SetSceneActive(int index, bool active) {
    SetScene(index, active);
    KEventSystem::SendEvent(GameSystemEvents::ChangeScene);
}

void ScenesManager::SetScene(int index, bool active) {
    AudioManager* audio = AudioManager::Instance();
    if (audio) audio->StopSound();
    if (const EnvRes* row = EnvResLookup::CurrentOrFallback()) {
        const std::string clip = PlaceAmbient(*row, index);
        if (audio && !clip.empty()) audio->PlaySound(clip);
    }
    // The indices move before the place is checked and also when hiding. Going from 0 to 1 makes
    // LastScene 1 and CurScene 2, even if place 1 turns out to be empty.
    _LastIndex = _CurIndex;
    _CurIndex = index;

    engine::SceneManager* scenes = Scenes();
    if (!scenes || index < 0 || index >= static_cast<int>(ActivedScenes.size())) {
        Log::W("No place {0} to show", index);
        return;
    }
    const std::string& name = ActivedScenes[static_cast<std::size_t>(index)];
    engine::Scene* place = name.empty() ? nullptr : scenes->GetSceneByName(name);
    if (!place) {
        Log::W("Place {0} has no loaded scene", index);
        return;
    }
    if (active) {
        engine::Scene* current = scenes->GetActiveScene();
        // The main scene's roots must stay on, since it lives beside the places.
        if (current && current != place && current->name() != kMainScene) {
            for (engine::GameObject* root : current->GetRootGameObjects()) root->SetActive(false);
        }
    }
    for (engine::GameObject* root : place->GetRootGameObjects()) root->SetActive(active);
    // The next call reads the active scene to know which place to hide.
    scenes->SetActiveScene(place);
}

engine::Camera* ScenesManager::GetSceneCamera(int index) const {
    const int place = index == -1 ? _CurIndex : index;
    if (place < 0 || place >= static_cast<int>(sceneCameras.size())) return nullptr;
    return sceneCameras[static_cast<std::size_t>(place)].Get();
}

namespace {

// Gives null while the list is still too short, so the getters can be called before the places are
// recorded.
engine::Transform* At(const std::vector<engine::Ref<engine::Transform>>& list, std::size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

engine::Transform* ScenesManager::GetVisitor() const { return At(frontSceneObj, 0); }
engine::Transform* ScenesManager::GetWood() const { return At(sceneObj, 0); }
engine::Transform* ScenesManager::GetAnimal() const { return At(sceneObj, 1); }
engine::Transform* ScenesManager::GetBusinessman() const { return At(sceneObj, 2); }
engine::Transform* ScenesManager::GetBManPop() const { return At(sceneObj, 3); }

// The flag makes a second call harmless: UnInit unsubscribes, and the OnDestroy that follows finds
// nothing left to do.
void ScenesManager::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (engine::SceneManager* scenes = Scenes()) scenes->RemoveSceneLoaded(LoadedHandler());
}

void ScenesManager::UnInit() {
    ActivedScenes.clear();
    sceneCameras.clear();
    sceneObj.clear();
    frontSceneObj.clear();
    settled_.clear();
    triedFallback_.clear();
    operations_.clear();
    loadedCount = 0;
    needCount = 0;
    // Marking the load complete keeps CheckCompleted from treating the emptied lists as a finished
    // preload.
    completed_ = true;
    SceneLoadedCompleted = nullptr;
    Unsubscribe();
    StopAllCoroutines();
    // Destruction comes last because the members must not be touched after it.
    if (engine::GameObject* object = gameObject()) engine::DestroyImmediate(object);
}

void ScenesManager::OnDestroy() {
    Unsubscribe();
    MonoSingleton<ScenesManager>::OnDestroy();
}

// Hands over the members that hold engine references; a new one belongs here too.
void ScenesManager::VisitReferences(engine::ReferenceVisitor& visitor) {
    visitor(sceneCameras);
    visitor(sceneObj);
    visitor(frontSceneObj);
    visitor(mainScene);
}
