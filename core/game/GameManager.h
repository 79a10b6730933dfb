#pragma once
// The game's central component: one per process, made by the main scene and
// kept across scene loads. It creates and initialises the world sub-systems,
// loads the player's state record after sign-in, runs the heartbeat, checks
// the timed transitions once at the end of start-up, turns taps on scene
// objects into SceneButtonClick events, saves with a retry box, queues the
// reward pop-ups of newly unlocked scents and restarts the game on request.
//
// What it guarantees:
// - Instance() reads null once the game manager is destroyed, and every
//   delayed call and server answer it hands out is tied to its life: after a
//   restart none of them runs into the torn-down game.
// - RestartGame never tears anything down on the caller's stack: the teardown
//   and the reload of "Main" run at the frame's safe point, so a restart asked
//   for from an event handler, a panel's set-up or a server answer returns
//   normally to its caller first.
// - GameInfo is never built from an unreadable state slot, and such a slot is
//   never saved over.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/game/AdTimes.h"
#include "core/records/Attachment.h"
#include "core/records/CDKeyRspData.h"
#include "core/records/Collect.h"
#include "core/records/GameSystemInfo.h"
#include "core/records/Goods.h"
#include "core/records/SystemMail.h"
#include "core/records/VisitorDetail.h"
#include "core/records/VisitorMail.h"
#include "core/scenes/NPCType.h"
#include "core/tables/rows/WoodCarving.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/tween/Tween.h"
#include "engine/core/util/Payload.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class GameManager : public engine::Component {
public:
    // A save with a retry box: the sender runs the save and reports the outcome.
    using SaveSender = std::function<void(std::function<void(bool saved)> done)>;

    // ---- Shared by every run (they survive a restart) ----

    // The live game manager; null before the first one wakes and once it is destroyed.
    static GameManager* Instance() { return instance_.Get(); }
    // While set, taps on scene objects are ignored.
    static inline bool ClickEventMask = false;
    // Owners that keep scene taps off on their own, whatever the shared flag
    // above says (a screen clearing the flag cannot lift a tutorial's block).
    static void HoldClickEventMask(const void* owner, bool held);
    // ClickEventMask, or any owner holding the block.
    static bool ClickEventMasked() { return ClickEventMask || !clickMaskOwners_.empty(); }
    // While not empty, only scene objects of these kinds react to taps.
    static inline std::vector<NPCType> EventMask;
    // Set while a restart tears the game down (panels then send no close events).
    static inline bool IsDestroy = false;

    // Seconds of real time between two heartbeat clock requests.
    static constexpr double kHeartbeatSeconds = 60.0;
    // Taps stay blocked this long (real time) after any block.
    static constexpr double kTapUnblockSeconds = 0.2;
    // A release farther than this from the press is no tap (pixels).
    static constexpr float kTapSlop = 2.0f;
    // Delay of the next scent reward after a reward pop-up went away.
    static constexpr float kRewardDelaySeconds = 0.1f;
    // An animator wait ends once its state has not been the current one for
    // this much real time (another Play replaced it, or it never came).
    static constexpr double kAnimatorWaitCapSeconds = 10.0;

    // ---- The run's state, in the order the game reads it ----

    std::optional<GameSystemInfo> GameInfo;
    // The world sub-systems in creation order.
    std::vector<engine::Ref<engine::Component>> Systems;
    std::optional<AttachmentDetail> _AttachmentDetail;
    std::optional<CollectDetail> _CollectDetail;
    std::optional<VisitorMail> _VisitorMail;
    std::optional<SystemMail> _SystemMail;
    bool GameInitOver = false;
    // "" or the special cut-scene this run rolled ("cutscene_hunt_01").
    std::string SpecialEvent;
    int NewMailTipsStatus = -1;
    bool IsNewGuide = false;
    // The Tarrow's mate from the server: 0 none, 1 present, 2 carrying wood.
    int ExsitFemaleTarrow = 0;
    bool IsNewSysMail = false;
    // Holder under which the boot screen places its timelines (set in the scene).
    engine::Ref<engine::GameObject> LoginTimeline;
    int playerAge = 0;
    int id_verify_state = 0;
    int openSeason2 = 0;
    // Advertisement counters from the server.
    int getwoodtimes = 0;
    int speeduptimes = 0;
    int buygoodstimes = 0;
    int begtimes = 0;
    int adtotaltimes = 0;
    // Scents unlocked by the last level-up, waiting for their reward pop-up.
    std::vector<WoodCarving> UnLockPerfume;

    // ---- Start-up ----

    // Builds the live state record (a new player's when slot 0 is empty) and
    // the collection, then starts the heartbeat and the sub-systems' start-up.
    // An unreadable state slot stops start-up with a message; nothing is saved.
    void InitGameData();
    // The live record becomes slot 0's text (after "makeWood" and "useItem").
    void UpdateGameInfoFromServer();

    // ---- Saving ----

    // Saves the live state record with the retry box; the callback runs with
    // true after the save succeeded and never with false.
    void SaveGameInfo(std::function<void(bool)> callback = {});
    // Runs the sender; a failure offers "重试" (run it again) or "取消".
    void SaveGameInfoConfirm(SaveSender sender, std::function<void()> onSuccess = {});

    // ---- Restart ----

    // Stores the flag as the preference "restartGame" at once; the teardown
    // and the reload of "Main" follow at the frame's safe point. Asking again
    // before that point changes only the stored flag.
    void RestartGame(int flag);
    bool IsRestartPending() const { return restartPending_; }

    // ---- Helpers for the screens ----

    // Plays the state and runs the callback once it has played (95 %), the
    // animator is off, or playTime seconds of game time have passed (-1: no
    // limit but the real-time cap).
    void NormalPlayAndCallback(engine::Animator* animator, std::string stateName, float playTime,
                               std::function<void()> callback);
    // A delayed call on real time that dies with this game manager.
    engine::TweenPtr DelayedCall(float seconds, std::function<void()> action);
    // Wraps a callback so that it does nothing once this game manager is gone
    // (server answers and box buttons that outlive a restart).
    template <class... Args>
    std::function<void(Args...)> Guarded(std::type_identity_t<std::function<void(Args...)>> callback) {
        return [self = engine::Ref<GameManager>(this), callback = std::move(callback)](Args... args) {
            if (self.Get() && callback) callback(args...);
        };
    }
    // Logs the text in red at normal level.
    static void LogTrack(const std::string& text);

    // ---- Clock and calendar (forwarded to the world sub-systems) ----

    // The game clock: TarrowBackTime while paused (unless ignorePause), else
    // the server clock less GamePauseTime.
    std::int64_t GetCurrentTime(bool ignorePause = false) const;
    int GetSeason() const;
    int GetTime() const;
    int GetWeather() const;
    // Season, time of day and a fresh weather roll at a game-clock time.
    void GetFutureTime(std::int64_t time, int& season, int& timeType, int& weather) const;
    // Debug: moves the clock on by whole game hours (never past the Tarrow's
    // return), saves, and returns the total game hours.
    std::int64_t TestSetHour(int hours);
    // Debug: rolls the current calendar slot's weather again.
    void TestSetWeather();

    // ---- Sub-system accessors ----

    // The backyard visitor record (an empty one of this game manager's when
    // the visitor sub-system is missing).
    VisitorDetail& GetVisitorDetail();
    std::vector<Goods>& GetShopList();
    // The three place scenes to load: front yard, house, backyard.
    std::vector<std::string> GetPreLoadScenes() const;

    // ---- Tutorial record ----

    bool HasTutorialed(int id) const;
    void CompleteTutorial(int id);

    // ---- What the server's answers hand over ----

    // The bag becomes the server's list (entries with num 0 dropped).
    void UpdateItemList(std::vector<Attachment> list);
    // The mate's state: ExsitFemaleTarrow and the live record's HasWife.
    void SetTarrowState(int tarrowState);
    void SetAdTimes(const AdTimes& times);

    // The bag as the screens show it: items with a known row whose type is
    // not -1 (usable ones only when asked), by item id descending.
    std::vector<Attachment> GetAttachmentList(bool includeUsable) const;
    // Claimed mail attachments join the bag (not saved).
    void AddAttachment(const std::vector<Attachment>& list);

    // ---- The carving cycle ----

    // Counts the pending visitor's story in the server's copy of the album
    // when its dialogue opens; only while the old man listens to a visitor.
    void ConfirmInAdvance();
    // The clock jumps to the Tarrow's return (live record, not saved).
    void AdSpeedUp();
    // The time-skip item: asks the server; on success saves the bag and
    // sends SpecialItemUsed.
    void UseItem(int itemId);
    // An order is on its way to the server.
    bool IsOrdering() const { return ordering_; }

    // Seconds of game clock before a new letter shows.
    static constexpr int kLetterDelayId = 1052;
    // Bounds the clock jump of a speed-up or time-skip (9999 minutes).
    static constexpr std::int64_t kMaxSkipSeconds = 599940;

    // ---- Collection ----

    // The live collection without its -1 entries.
    std::vector<Collect>& GetCollect();
    // Collected: seen more than once, or once not only in advance.
    bool HasCollected(int storyId) const;
    // Any entry, advance ones included.
    bool HasCollectedInShow(int storyId) const;
    bool IsNewCollect(int storyId) const;
    bool IsAllCollected(int season) const;
    bool CheckSeason2() const;
    // The blanks (type 1) or scents (type 2) offered, by id descending.
    std::vector<WoodCarving> GetUnlockWoodenList(int level, int type, int season) const;

    // ---- Visitor letters ----

    // Visible visitor letters (their time has come on the game clock).
    std::vector<VisitorMailDetail> GetVisitorMail() const;
    void SaveStoryEnding(int letterId);
    // 2 removes the letter; any other value becomes its status.
    void SetStoryEndingStatus(int letterId, int status);
    bool HasNewMail() const;

    // ---- System mails ----

    void UpdateSystemMailList(std::vector<SystemMailDetail> list);
    std::vector<SystemMailDetail> GetSystemMail() const;
    std::vector<SystemMailDetail> GetUnreadSysMail() const;
    bool HasNewSystemMail() const;
    void SetSystemMailStatus(int mailId, int state);

    // ---- Request wrappers (completions run on the server's success only) ----

    void RequestAdGetWood(std::function<void()> callback);
    void RequestGetFemaleTarrow(std::function<void()> callback);
    void RequestAdSpeedUp(std::function<void()> callback);
    void RequestAdBuyShopItem(const Goods& offer);
    void RequestAdOpenMail(std::function<void()> callback);
    void RequestAdFree(std::function<void()> callback);
    void RequestGetStoryWood(std::function<void()> callback);
    void RequestGetMonthly(std::function<void(std::vector<int>)> callback);
    void RequestGetMonthlyStatus(std::function<void(std::vector<int>)> callback);
    void RequestAuth18(const std::string& name, const std::string& id, std::function<void()> pass,
                       std::function<void()> end);
    void RequestAntiAddictSystem(std::function<void(int, int)> callback);
    void RequestCDKey(const std::string& code, std::function<void(int, std::optional<CDKeyRspData>)> callback);

    // ---- Event handlers (registered at wake-up, dropped at un-initialisation) ----

    void OnCollectWooden(int key, const engine::Payload& param);
    void OnCompleteTheDialogue(int key, const engine::Payload& param);
    void OnMakeWooden(int key, const engine::Payload& param);
    void OnBuyWood(int key, const engine::Payload& param);
    void OnBuyWife(int key, const engine::Payload& param);
    void OnBuyShopItem(int key, const engine::Payload& param);
    void OnAdBuyShopItem(int key, const engine::Payload& param);
    void OnCollectItemClick(int key, const engine::Payload& param);
    void OnCollectFemaleWood(int key, const engine::Payload& param);
    void OnPanelClose(int key, const engine::Payload& param);
    void OnPanelHide(int key, const engine::Payload& param);

    // The timed transitions, once per run at the end of start-up.
    void CheckGameInfoState();

    // Names of the sub-systems made at wake-up, in creation order (tests and logs).
    const std::vector<std::string>& SystemNames() const { return systemNames_; }

    // Scene field: "LoginTimeline" (reference to the timelines' holder).
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Heartbeat();
    engine::Routine SystemInit();
    engine::Routine AnimatorWait(engine::Ref<engine::Animator> animator, std::string stateName, float playTime,
                                 std::function<void()> callback);
    void CreateSubSystems();
    void RegisterEvents();
    void UnRegisterEvents();
    // Un-initialisation of a restart: flags, handlers, then the object at once.
    void UnInit();
    void StartUpRefused(const std::string& why);
    void SaveAttempt(SaveSender sender, std::function<void()> onSuccess);
    void QueueNextReward(const engine::Payload& param);
    void UpdateTaps();
    bool TapsBlocked() const;
    void TryTap(engine::Vector2 releasePosition);

    static void RunRestart();
    // The merchant's purchase went through: sound, sold mark, toast.
    void ShopItemBought(const Goods& offer);
    void SaveVisitorMail();
    void AfterOrder();
    void ApplySkip(GameSystemInfo& info) const;

    static inline engine::Ref<GameManager> instance_;
    static inline std::vector<const void*> clickMaskOwners_;

    std::vector<std::string> systemNames_;
    VisitorDetail noVisitor_;
    // A press was seen and its release has not come yet.
    bool tapInProgress_ = false;
    engine::Vector2 mouseStartPos;
    engine::Vector2 mousePos;
    double maskTime = 0.0;
    bool restartPending_ = false;
    bool ordering_ = false;
    // Counts the orders sent, so that an old order's timer leaves a newer order's guard alone.
    int orderSerial_ = 0;
    bool started_ = false;
};
