#pragma once
// The backyard and the merchant's shop over the real game: the yard fixture
// (real server on loopback, frame loop with a manual clock, the generated
// places) with a signed-in guest, the server's clock, and the desktop host
// with scripted advertisements. The visitor record is saved to the server
// like the game saves it, so that the merchant's goods are on the server's
// offer too.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "YardTest.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/game/systems/VisitorSystem.h"
#include "core/records/VisitorDetail.h"
#include "engine/host/HostDialogs.h"
#include "framework/events/GameSystemEvents.h"
#include "framework/events/OnEvent.h"

class WorkPanel;

namespace backyardtest {

struct Announcement {
    GameSystemEvents event;
    std::string name;
    bool operator==(const Announcement&) const = default;
};

class BackyardTest : public yardtest::YardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The merchant with the offers (all for sale), saved as slot 3.
    static VisitorDetail Merchant(std::vector<int> goodsIds, int exp = 0);
    // Makes the record the live visitor and waits until the server holds it.
    void SetVisitor(const VisitorDetail& detail);
    WorkPanel& OpenBackyard();
    void HideBackyard();
    ResourcesSystem& Resources() { return *ResourcesSystem::Existing(); }
    VisitorSystem& Visitor() { return *VisitorSystem::Existing(); }
    // The server's wood count for the player.
    int ServerWood();
    // Steps until every exchange has been answered and handled.
    void Answered() { Settle(); }

    std::shared_ptr<engine::host::ScriptedDialogs> dialogs;
    // OnPanelShow and OnPanelHide of the cutting view, and CanCollectUpdate.
    std::vector<Announcement> announced;
    int canCollectUpdates = 0;
    int uid = 0;

private:
    OnEvent onShow_;
    OnEvent onHide_;
    OnEvent onCollect_;
};

}  // namespace backyardtest
