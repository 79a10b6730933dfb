#pragma once
// The house over the real game: the front yard's fixture (real server on
// loopback, manual clock, the three generated places) with the host bridge
// and its scripted phone host for the advertisements, the atlases, and
// stand-in panels under the names of the screens the house opens that are
// built elsewhere, so that what opened, and on which level, can be seen.
#include <memory>
#include <string>
#include <vector>

#include "YardTest.h"
#include "core/records/StateTypes.h"
#include "core/tables/rows/Story.h"
#include "engine/host/ScriptedHost.h"
#include "engine/core/util/Payload.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/KEventSystem.h"
#include "framework/layer/UILevel.h"
#include "framework/panel/UIPanel.h"
#include "screens/house/MainPanel.h"

namespace housetest {

// Records every payload of one bus event while it lives.
class EventLog {
public:
    explicit EventLog(GameSystemEvents id) : id_(id) { KEventSystem::RegisterEvent(id_, handler_); }
    ~EventLog() { KEventSystem::UnRegisterEvent(id_, handler_); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    std::vector<engine::Payload> payloads;

private:
    GameSystemEvents id_;
    OnEvent handler_{[this](int, const engine::Payload& payload) { payloads.push_back(payload); }};
};

struct MailDetailOpened {
    int firstId = 0;
    std::size_t unread = 0;
};

class HouseTest : public yardtest::YardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in a guest on a started server and fetches the save slots, as at start-up.
    int SignInAndLoad();
    MainPanel& Open();
    // Long enough for a fade out and back in.
    void WaitForFade() { StepSeconds(1.2); }

    // The stand-in (or real) panel of that name, when it is shown.
    static UIPanel* Shown(const std::string& name);
    static bool ShownOn(const std::string& name, UILevel level);
    static bool Active(engine::Component* part);
    static bool Active(engine::GameObject* object);
    // The text of the message box on screen, empty when none.
    static std::string BoxText();
    static void PressBox(bool ok);
    static void SendEvent(int id, const engine::Payload& payload = {});
    // A story row of the first season, the special ones (rare 2) when asked.
    static Story SeasonOneStory(bool special = false);

    static GameSystemInfo State(OldManStateType oldMan, TarrowStateType tarrow, bool visitor,
                                std::vector<int> tutorials = {1, 2, 3, 4, 5, 6, 7});

    // Makes the bridge's advertisement ready and scripts its outcome.
    void AdsReady(bool watched);

    std::shared_ptr<engine::host::ScriptedHost> host;
    std::vector<MailDetailOpened> mailDetails;
};

}  // namespace housetest
