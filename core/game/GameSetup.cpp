/*
 * Connects the framework and the table rules to the running game through callbacks, so that they
 * need not know the game's classes. Each state hook looks up its game manager or sub-system when
 * it is called, not when it is installed. The hooks can therefore be set before those objects
 * exist and answer with default values in the meantime. Uninstalling clears the hooks, the server
 * requests and the sub-system registry, but does not take back the component registrations.
 */
#include "core/game/GameSetup.h"

#include "core/game/GameManager.h"
#include "core/game/GameRequests.h"
#include "core/game/LoginPanel.h"
#include "core/game/SubSystemRegistry.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/scenes/WorldComponents.h"
#include "core/tables/GameStateHooks.h"
#include "engine/core/data/ComponentRegistry.h"
#include "framework/hooks/FrameworkHooks.h"

void InstallGameHooks() {
    RegisterWorldComponents();
    engine::ComponentRegistry::Register<GameManager>("GameManager");
    engine::ComponentRegistry::Register<LoginPanel>("LoginPanel");

    FrameworkHooks::SetIsDestroy([] { return GameManager::IsDestroy; });
    FrameworkHooks::SetLogTrack([](const std::string& text) { GameManager::LogTrack(text); });

    GameStateHooks::calendar = [] {
        const GameManager* game = GameManager::Instance();
        return game ? CalendarState{game->GetSeason(), game->GetTime(), game->GetWeather()} : CalendarState{};
    };
    GameStateHooks::oldManState = [] {
        const GameManager* game = GameManager::Instance();
        // A game manager whose state record is not loaded yet also answers 0.
        return game && game->GameInfo ? game->GameInfo->OMState : 0;
    };
    GameStateHooks::canClickTimes = [] {
        const ResourcesSystem* resources = ResourcesSystem::Existing();
        return resources ? resources->CanClickTimes : 0;
    };
    GameStateHooks::backyardVisitor = [] {
        const VisitorSystem* visitor = VisitorSystem::Existing();
        if (!visitor) return BackyardVisitor{};
        return BackyardVisitor{visitor->_VisitorDetail.exsit, visitor->_VisitorDetail.type};
    };
}

void UninstallGameHooks() {
    FrameworkHooks::SetIsDestroy(nullptr);
    FrameworkHooks::SetLogTrack(nullptr);
    GameStateHooks::Reset();
    GameRequests::Reset();
    ResourcesSystem::requestWoodCount = nullptr;
    SubSystemRegistry::Reset();
}
