#pragma once
// Loads the three places (front yard, house, backyard) additively beside the
// main scene, one per frame, records each place's camera and event objects,
// and switches which place is shown, with its ambient sound.
//
// Places are numbered by their index in the list PreLoadSceneAsync was given
// (0 front yard, 1 house, 2 backyard); CurScene and LastScene report the index
// plus one. Cameras are recorded by place, whatever order the loads finish in.
// A scene that cannot be loaded, or loads invalid, is reported and replaced by
// the same place's scene of the fallback row 10000; when that fails too the
// place stays empty, but the done action still runs once every place is
// settled. A name asked for twice is refused (logged), never loaded twice.
// UnInit drops the scene-loaded subscription with the lists, so nothing calls
// into a manager that a restart has torn down.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/scene3d/camera/Camera.h"
#include "framework/singleton/MonoSingleton.h"

class ScenesManager : public MonoSingleton<ScenesManager> {
public:
    void OnSingletonInit() override;

    // Loads the named places, one per frame, and runs done once when every
    // one of them has loaded or failed.
    void PreLoadSceneAsync(std::vector<std::string> names, std::function<void()> done);

    // Shows or hides a place (SetScene), then sends ChangeScene.
    void SetSceneActive(int index, bool active);
    void SetScene(int index, bool active);

    int CurScene() const { return _CurIndex + 1; }
    int LastScene() const { return _LastIndex + 1; }

    // The camera of the place (-1: the current place); null when none was recorded.
    engine::Camera* GetSceneCamera(int index) const;
    engine::Transform* GetVisitor() const;
    engine::Transform* GetWood() const;
    engine::Transform* GetAnimal() const;
    engine::Transform* GetBusinessman() const;
    engine::Transform* GetBManPop() const;

    // Clears everything, unsubscribes and destroys the manager's object at once.
    void UnInit();

    // The scene names asked for, by place index.
    std::vector<std::string> ActivedScenes;
    // One slot per place; empty until that place's camera is found.
    std::vector<engine::Ref<engine::Camera>> sceneCameras;
    // The backyard's "Wood", "Animal", "Merchant/Merchant_click", "Merchant/Pop/popbg".
    std::vector<engine::Ref<engine::Transform>> sceneObj;
    // The front yard's visitor "KR".
    std::vector<engine::Ref<engine::Transform>> frontSceneObj;
    std::function<void()> SceneLoadedCompleted;
    engine::Ref<engine::Scene> mainScene;
    int loadedCount = 0;
    int needCount = 0;
    int _CurIndex = 0;
    int _LastIndex = 0;

    void VisitReferences(engine::ReferenceVisitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    engine::SceneManager::SceneLoadedHandler LoadedHandler();
    engine::Routine LoadRoutine(std::vector<std::string> names);
    // Starts loading a place's scene; false when the engine refuses the name.
    bool StartLoad(int place, const std::string& name);
    void LoadFailed(int place, const std::string& name);
    void Settle(int place);
    void CheckCompleted();
    void Unsubscribe();
    int PlaceOf(const std::string& sceneName) const;
    void RecordPlace(int place, engine::Scene& scene);

    std::vector<bool> settled_;
    std::vector<bool> triedFallback_;
    std::vector<engine::SceneOperationPtr> operations_;
    bool subscribed_ = false;
    bool completed_ = false;
};
