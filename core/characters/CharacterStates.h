#pragma once
// The state behaviours of the house characters' animators (the old man, the
// Tarrow and its mate). They drive the animators through the parameters
// "Status" (the idle position to go to), "ForceChange" (leave the current
// idle for it), "Click", "IsShot" and one bool per relax state.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/StateBehaviour.h"
#include "engine/core/math/Vector3.h"

// Entry: each character takes its first idle position once and keeps it
// across re-entries until Init (the house screen going away) resets them.
class EnterState : public engine::StateBehaviour {
public:
    int charId = 0;

    static inline int InitStatus = -1;
    static std::map<int, int>& charDic();
    // Forgets the first idles picked so far (logs "EnterState Init").
    static void Init();

    void Deserialize(const engine::ComponentFields& fields) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// The mate's entry: one first idle per process.
class FemaleTarrowEnterState : public engine::StateBehaviour {
public:
    int charId = 3;
    static inline int InitStatus = -1;

    void Deserialize(const engine::ComponentFields& fields) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// An idle position: after a random wait (real time) it either moves on to
// Idle_NextIdx or fires a relax trigger picked from the table, when this idle
// accepts it; a rejected pick starts the wait again.
class IdleState : public engine::StateBehaviour {
public:
    int Id = 0;
    int Idle_Idx = 0;
    int Idle_NextIdx = -1;
    std::vector<std::string> relaxs;
    bool SetPos = true;
    engine::Vector3 defaultPos;
    engine::Vector3 defaultRot;
    float minTime = 0.0f;
    float maxTime = 0.0f;
    float duration = 0.0f;
    float waitTime = 0.0f;
    std::string triggerName;
    bool IsOver = false;

    void Deserialize(const engine::ComponentFields& fields) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// Sets where the character starts next time it enters.
class ChangeState : public engine::StateBehaviour {
public:
    int charId = 0;
    int changeState = -1;

    void Deserialize(const engine::ComponentFields& fields) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

class RelaxState : public engine::StateBehaviour {
public:
    std::string TriggerName;

    void Deserialize(const engine::ComponentFields& fields) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

class ClickableState : public engine::StateBehaviour {
public:
    bool clickable = false;

    void Deserialize(const engine::ComponentFields& fields) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// No taps while hit.
class BeHitState : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// The Tarrow leaves: its collider and object go off.
class OutSideState : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// On the drinking sub-machine.
class ShotStateMachine : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

class ShowObjState : public engine::StateBehaviour {
public:
    std::string actionShow;
    bool Clear = true;

    void Deserialize(const engine::ComponentFields& fields) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// Registers every behaviour above by its class name.
void RegisterCharacterStates();
