#pragma once
// The single instance of a class that cannot derive from Singleton: made on
// first access under the type's lock, initialised once through
// OnSingletonInit, dropped by Dispose (the next access makes a new one).
#include <memory>
#include <mutex>

#include "framework/singleton/SingletonCreator.h"

template <class T>
class SingletonProperty {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        auto& stored = Stored();
        if (!stored) {
            stored = SingletonCreator::Create<T>();
            stored->OnSingletonInit();
        }
        return stored.get();
    }

    // The stored instance, or null; never makes one.
    static T* Existing() {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        return Stored().get();
    }

    static void Dispose() {
        std::unique_ptr<T> dropped;
        {
            std::lock_guard<std::recursive_mutex> lock(Mutex());
            dropped = std::move(Stored());
        }
    }

private:
    // Recursive: OnSingletonInit may reach the instance it is initialising.
    static std::recursive_mutex& Mutex() {
        static std::recursive_mutex mutex;
        return mutex;
    }
    static std::unique_ptr<T>& Stored() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
