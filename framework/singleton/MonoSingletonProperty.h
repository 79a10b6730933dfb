#pragma once
// The single instance of a component class that has another base: the
// stored one, else the first live one in the loaded scenes (no
// initialisation), else a new object named after the type, kept across scene
// loads and initialised through OnSingletonInit. Nothing outside play.
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/object/Ref.h"
#include "engine/core/util/TypeName.h"

template <class T>
class MonoSingletonProperty {
public:
    static T* Instance() {
        if (T* stored = Stored().Get()) return stored;
        engine::Application* application = engine::Application::TryCurrent();
        if (!application || !application->isPlaying()) return nullptr;
        if (T* found = engine::FindObjectOfType<T>()) {
            Stored() = found;
            return found;
        }
        engine::GameObject* object = engine::GameObject::Create(engine::ShortTypeName<T>());
        T* created = object->AddComponent<T>();
        Stored() = created;
        engine::DontDestroyOnLoad(object);
        created->OnSingletonInit();
        return created;
    }

    static T* Existing() { return Stored().Get(); }

    static void Dispose() {
        if (T* stored = Stored().Get()) {
            if (engine::GameObject* object = stored->gameObject()) engine::Destroy(object);
        }
        Stored() = nullptr;
    }

private:
    static engine::Ref<T>& Stored() {
        static engine::Ref<T> instance;
        return instance;
    }
};
