#pragma once
// The caption scheduler, a sub-system of the game manager. Now and then it
// shows one line of the old man fitting the moment: once per run a global
// line, due baseTime x levelFac^level seconds into the run, and at each change
// of place, by chance, a place line due minTime to maxTime seconds later (a
// new change of place rolls it afresh). Its clock counts scaled frame time
// once the game has started, and stands while a listed panel is shown (each
// such show also moves both due times 2 s later), while a tutorial step holds
// GlobalPause and on the first run. The two voice-over settings gate the two
// kinds of line when they fall due; a line that no table row fits is skipped.
//
// Set up by the game manager's start-up (OnSingletonInit); hears GameInitOver,
// PreChangeScene and the panel announcements until it is destroyed.
#include <string>
#include <vector>

#include "engine/core/util/Payload.h"
#include "framework/singleton/MonoSingleton.h"

class VoiceOverManager : public MonoSingleton<VoiceOverManager> {
public:
    static constexpr int kFacId = 1037;
    static constexpr int kMinTimeId = 1038;
    static constexpr int kMaxTimeId = 1039;
    static constexpr int kBaseTimeId = 1040;
    static constexpr int kLevelFacId = 1041;
    static constexpr int kGMinTimeId = 1042;
    // Seconds both due times move for each show of a listed panel.
    static constexpr int kPanelDelay = 2;
    static constexpr int kGlobalLine = 2;
    static constexpr int kPlaceLine = 1;

    // Set and cleared by the tutorial steps; survives restarts.
    static inline bool GlobalPause = false;

    float Ticks = 0.0f;
    int globalTicks = -1;
    int sceneTicks = -1;
    int fac = 0;
    int minTime = 0;
    int maxTime = 0;
    int baseTime = 0;
    float levelFac = 0.0f;
    int gMinTime = 0;
    std::vector<std::string> listenerPanel;
    int PanelStack = 0;
    bool IsPause = false;

    void OnSingletonInit() override;

    // The global line's due time for a player level: baseTime x levelFac^level,
    // kept within what the clock can reach (never negative, never past int).
    int GlobalDueTime(int level) const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameInitOver(int key, const engine::Payload& param);
    void OnPreChangeScene(int key, const engine::Payload& param);
    void OnPanelShow(int key, const engine::Payload& param);
    void OnPanelHide(int key, const engine::Payload& param);
    void OnPanelClose(int key, const engine::Payload& param);
    void OnPanelGone(const engine::Payload& param);
    bool IsListened(const engine::Payload& param, std::string& name) const;
    void ShowLine(int type);
    void UnRegisterEvents();
};
