/*
 * Keeps the local wood count in step with the server, sending each change as a signed difference
 * after the count is updated.
 */
#include "core/game/systems/ResourcesSystem.h"

#include "core/records/GameSaveUtil.h"
#include "engine/core/util/Payload.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/log/Log.h"

void ResourcesSystem::OnSingletonInit() { Wooden = GameSaveUtil::AllData.wood; }

void ResourcesSystem::AddWood(int n) {
    if (n == 0) return;
    Wooden += n;
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate, engine::Payload{n});
}

bool ResourcesSystem::RequestWood(int n) {
    if (Wooden >= n) {
        Wooden -= n;
        KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate, engine::Payload{-n});
        return true;
    }
    Log::W("Wood count {0} is below the {1} the server spent; reading the count again", Wooden, n);
    if (requestWoodCount) {
        // The answer may come after this system is gone, so the callback holds a Ref and checks it
        // instead of using this directly.
        requestWoodCount([self = engine::Ref<ResourcesSystem>(this)](int wood) {
            if (ResourcesSystem* system = self.Get()) system->SyncWood(wood);
        });
    }
    return false;
}

void ResourcesSystem::SyncWood(int serverWood) {
    // The difference must be taken before the count is overwritten: 10 here and 7 on the server
    // announces -3.
    const int change = serverWood - Wooden;
    if (change == 0) return;
    Wooden = serverWood;
    KEventSystem::SendEvent(GameSystemEvents::WoodenUpdate, engine::Payload{change});
}
