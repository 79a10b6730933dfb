#pragma once
// Base of the framework's plain single instances (the event bus, the pools of
// the resource loader). The derived class keeps its parameterless constructor
// non-public and befriends ::SingletonCreator.
#include "framework/singleton/ISingleton.h"
#include "framework/singleton/SingletonProperty.h"

template <class T>
class Singleton : public ISingleton {
public:
    static T* Instance() { return SingletonProperty<T>::Instance(); }
    void OnSingletonInit() override {}

protected:
    Singleton() = default;
};
