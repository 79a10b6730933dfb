/*
 * Steers the characters' animators from state callbacks that write animator parameters, switch the
 * collider and show props. The entry states choose a first idle and send it as "Status" with
 * "ForceChange"; an idle lowers that flag on arrival and, after its wait, raises it again for a
 * fixed successor or fires a relax trigger. EnterState and ChangeState share one static map keyed
 * by charId, so what ChangeState stores decides where a later entry starts. The other states act
 * on the collider or the OldManObj beside the animator and do nothing when it is absent.
 */
#include "core/characters/CharacterStates.h"

#include <algorithm>

#include "core/characters/OldManObj.h"
#include "core/game/GameManager.h"
#include "core/tables/models/CharAnimateModel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/core/util/Random.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "framework/log/Log.h"

namespace {

// Reads 0 while there is no game manager or its record is not loaded yet, so callers need no check
// of their own.
int OldManState() {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->GameInfo ? manager->GameInfo->OMState : 0;
}

// Real time, so the idle waits do not depend on the speed of game time.
float RealNow() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

engine::BoxCollider* ColliderBeside(engine::Animator& animator) {
    return animator.gameObject() ? animator.gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
}

void SetCollider(engine::Animator& animator, bool enabled) {
    if (engine::BoxCollider* collider = ColliderBeside(animator)) collider->SetEnabled(enabled);
}

void ShowProps(engine::Animator& animator, const std::string& group) {
    engine::GameObject* object = animator.gameObject();
    if (OldManObj* props = object ? object->GetComponent<OldManObj>() : nullptr) props->Show(group);
}

// The first idle of a character, picked once.
int FirstIdle(int charId) {
    // Filled by the pick but not used: an entry needs only the returned index. The -1 goes where
    // IdleState passes its own Idle_Idx, as no idle is running yet.
    std::string trigger;
    return CharAnimateModel::Instance().GetRandomIdle(charId, OldManState(), -1, trigger);
}

}  // namespace

// The map is built on first use and shared by all EnterState and ChangeState objects. A value of
// -1 marks a character whose idle is still to be picked.
std::map<int, int>& EnterState::charDic() {
    static std::map<int, int> chosen{{1, -1}, {2, -1}, {3, -1}};
    return chosen;
}

void EnterState::Init() {
    Log::I("EnterState Init");
    charDic() = {{1, -1}, {2, -1}, {3, -1}};
}

void EnterState::Deserialize(const engine::ComponentFields& fields) { charId = fields.GetInt("charId", charId); }

void EnterState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    auto& chosen = charDic();
    // An id outside 1 to 3 gets its entry here; an existing entry is left alone, so a value stored
    // by ChangeState survives.
    chosen.try_emplace(charId, -1);
    InitStatus = chosen[charId];
    // If ChangeState stored 4 for this character, the entry goes to idle 4 without asking the
    // table; a stored -1 brings a new pick.
    if (InitStatus == -1) {
        InitStatus = FirstIdle(charId);
        chosen[charId] = InitStatus;
    }
    animator.SetInteger("Status", InitStatus);
    animator.SetBool("ForceChange", true);
}

void FemaleTarrowEnterState::Deserialize(const engine::ComponentFields& fields) {
    charId = fields.GetInt("charId", charId);
}

void FemaleTarrowEnterState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // This pick lives in the class's own static member, apart from EnterState's map, so neither
    // EnterState::Init nor ChangeState alters it.
    if (InitStatus == -1) InitStatus = FirstIdle(charId);
    animator.SetInteger("Status", InitStatus);
    animator.SetBool("ForceChange", true);
}

void IdleState::Deserialize(const engine::ComponentFields& fields) {
    Id = fields.GetInt("Id", Id);
    Idle_Idx = fields.GetInt("Idle_Idx", Idle_Idx);
    Idle_NextIdx = fields.GetInt("Idle_NextIdx", Idle_NextIdx);
    relaxs = fields.GetStringList("relaxs");
    SetPos = fields.GetBool("SetPos", SetPos);
    defaultPos = fields.GetVector3("defaultPos", defaultPos);
    defaultRot = fields.GetVector3("defaultRot", defaultRot);
    minTime = fields.GetFloat("minTime", minTime);
    maxTime = fields.GetFloat("maxTime", maxTime);
}

void IdleState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    IsOver = false;
    triggerName.clear();
    // The entry state or the previous idle raised this flag; left up, it could push the animator
    // straight out of the idle it has just reached.
    animator.SetBool("ForceChange", false);
    animator.SetInteger("Status", Idle_Idx);
    // Holds the moment the wait began, not a length; OnStateUpdate compares the time passed since
    // then with waitTime.
    duration = RealNow();
    if (SetPos && animator.transform()) {
        animator.transform()->SetPosition(defaultPos);
        animator.transform()->SetEulerAngles(defaultRot);
    }
    // Ordering the bounds lets the fields come reversed: 8 and 5 still give a wait between 5 and 8
    // seconds.
    waitTime = engine::Random::RangeFloat(std::min(minTime, maxTime), std::max(minTime, maxTime));
}

void IdleState::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (IsOver) return;
    if (RealNow() - duration < waitTime) return;
    // A fixed successor takes precedence over relax triggers. IsOver keeps the request from being
    // sent again on each update until the animator has left.
    if (Idle_NextIdx != -1) {
        IsOver = true;
        animator.SetInteger("Status", Idle_NextIdx);
        animator.SetBool("ForceChange", true);
        return;
    }
    // One relax per stay: once triggerName is set, nothing more is picked until the next entry
    // clears it. A zero minTime or maxTime turns relaxing off, but not the move to Idle_NextIdx,
    // which is tested earlier.
    if (!triggerName.empty() || minTime == 0.0f || maxTime == 0.0f) return;
    std::string trigger;
    CharAnimateModel::Instance().GetRandomIdle(Id, OldManState(), Idle_Idx, trigger);
    if (std::find(relaxs.begin(), relaxs.end(), trigger) != relaxs.end()) {
        triggerName = trigger;
        animator.SetTrigger(triggerName);
    } else {
        // Only the start moment is renewed, not waitTime: after a rejected pick with a wait of 6
        // seconds, the next pick comes 6 seconds later. A new random length is drawn on entry
        // only.
        duration = RealNow();
    }
}

void IdleState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.SetInteger("Status", 0);
}

void ChangeState::Deserialize(const engine::ComponentFields& fields) {
    charId = fields.GetInt("charId", charId);
    changeState = fields.GetInt("changeState", changeState);
}

void ChangeState::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    auto& chosen = EnterState::charDic();
    // An id without an entry is ignored rather than added; EnterState makes the entry when that
    // character first enters.
    if (auto it = chosen.find(charId); it != chosen.end()) it->second = changeState;
}

void RelaxState::Deserialize(const engine::ComponentFields& fields) { TriggerName = fields.GetString("TriggerName"); }

// The named parameter is lowered on entry and raised on exit; with an empty name neither call
// touches the animator.
void RelaxState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (!TriggerName.empty()) animator.SetBool(TriggerName, false);
}

void RelaxState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (!TriggerName.empty()) animator.SetBool(TriggerName, true);
}

void ClickableState::Deserialize(const engine::ComponentFields& fields) {
    clickable = fields.GetBool("clickable", clickable);
}

void ClickableState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    SetCollider(animator, clickable);
    // Drops a click left over from an earlier state, which could otherwise set off a transition as
    // soon as this one begins.
    animator.ResetTrigger("Click");
}

void BeHitState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    SetCollider(animator, false);
}

void BeHitState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // Enabled whatever it was before the hit, because the earlier setting is not remembered.
    SetCollider(animator, true);
}

void OutSideState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    SetCollider(animator, false);
    if (engine::GameObject* object = animator.gameObject()) object->SetActive(false);
}

void ShotStateMachine::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
    animator.SetBool("IsShot", true);
    // Any state other than "sit@drink" passes the empty name, so props still showing from before
    // are hidden on entry too.
    ShowProps(animator, state.name == "sit@drink" ? "drink" : "");
}

void ShotStateMachine::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    ShowProps(animator, "");
    animator.SetBool("IsShot", false);
}

void ShowObjState::Deserialize(const engine::ComponentFields& fields) {
    actionShow = fields.GetString("actionShow");
    Clear = fields.GetBool("Clear", Clear);
}

void ShowObjState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    ShowProps(animator, actionShow);
}

void ShowObjState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // With Clear off, the group stays visible after the exit until another Show call replaces it.
    if (Clear) ShowProps(animator, "");
}

void RegisterCharacterStates() {
    using engine::StateBehaviourRegistry;
    // The quoted name is the registry key, separate from the C++ identifier. A new behaviour class
    // needs its own line here.
    StateBehaviourRegistry::Register<EnterState>("EnterState");
    StateBehaviourRegistry::Register<FemaleTarrowEnterState>("FemaleTarrowEnterState");
    StateBehaviourRegistry::Register<IdleState>("IdleState");
    StateBehaviourRegistry::Register<ChangeState>("ChangeState");
    StateBehaviourRegistry::Register<RelaxState>("RelaxState");
    StateBehaviourRegistry::Register<ClickableState>("ClickableState");
    StateBehaviourRegistry::Register<BeHitState>("BeHitState");
    StateBehaviourRegistry::Register<OutSideState>("OutSideState");
    StateBehaviourRegistry::Register<ShotStateMachine>("ShotStateMachine");
    StateBehaviourRegistry::Register<ShowObjState>("ShowObjState");
}
