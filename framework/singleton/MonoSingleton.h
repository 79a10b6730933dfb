#pragma once
// Base of the game's single-instance scene components. Instance returns the
// stored component, else the first live one found in the loaded scenes, else
// a new object "Singleton of <full type name>" kept across scene loads; only a
// component made here gets OnSingletonInit. Destroying any component of the
// type clears the stored instance (overrides of OnDestroy call this one).
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/core/object/Ref.h"
#include "engine/core/util/TypeName.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/singleton/ISingleton.h"

template <class T>
class MonoSingleton : public engine::Component, public ISingleton {
public:
    static T* Instance() {
        if (T* stored = Stored().Get()) return stored;
        if (T* found = engine::FindObjectOfType<T>()) {
            Stored() = found;
            return found;
        }
        if (!engine::Application::TryCurrent()) return nullptr;
        engine::GameObject* object = engine::GameObject::Create("Singleton of " + engine::FullTypeName<T>());
        T* created = object->AddComponent<T>();
        Stored() = created;
        engine::DontDestroyOnLoad(object);
        FrameworkHooks::LogTrack("New mInstance " + object->name());
        created->OnSingletonInit();
        return created;
    }

    // The stored instance, or null; never looks for or makes one.
    static T* Existing() { return Stored().Get(); }

    void OnSingletonInit() override {}

    // Destroys the component's object.
    virtual void Dispose() {
        if (engine::GameObject* object = gameObject()) engine::Destroy(object);
    }

protected:
    MonoSingleton() = default;

    void OnDestroy() override { Stored() = nullptr; }

private:
    static engine::Ref<T>& Stored() {
        static engine::Ref<T> instance;
        return instance;
    }
};
