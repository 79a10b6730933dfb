/*
 * Applies the answers for chopping, crafting, buying and using items. Each handler lets
 * ActionSuccess filter the text, collects its members through AnswerFields and tests Ok() once, so
 * live state changes only after the full answer has been read. The helpers above the handlers then
 * apply wood, state record and bag, in that order where present. Where a failed callback exists, a
 * call runs either failed or done, not both.
 */
#include "core/game/GameManager.h"
#include "core/game/systems/ResourcesSystem.h"
#include "core/records/GameSaveUtil.h"
#include "engine/json/JsonAccess.h"
#include "online/server/ActionAnswers.h"
#include "online/server/ActionSuccess.h"
#include "online/server/AnswerFields.h"

namespace {

// Slot 0 becomes the server's copy of the state record and the live record
// is read from it again.
void TakeStateRecord(const std::string& saveData) {
    // Makes sure slot 0 exists before it is assigned; slots already there are kept.
    if (GameSaveUtil::AllData.allData.empty()) GameSaveUtil::AllData.allData.resize(1);
    GameSaveUtil::AllData.allData[0] = saveData;
    // Without a manager the slot still holds the new record and only the reload is left out.
    if (GameManager* game = GameManager::Instance()) game->UpdateGameInfoFromServer();
}

void SpendWood(int num) {
    if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->RequestWood(num);
}

// Takes the list by value so that callers can move theirs in and the manager gets it without a
// copy.
void TakeBag(std::vector<Attachment> items) {
    if (GameManager* game = GameManager::Instance()) game->UpdateItemList(std::move(items));
}

}  // namespace

void ActionAnswers::OnWoodState(const std::string& text, const Done& done) {
    ActionSuccess success(text, "getWoodState");
    if (!success) return;
    AnswerFields fields = success.Fields();
    const std::optional<std::int32_t> woodTimes = fields.Require("woodTimes");
    const std::optional<std::int32_t> nexttime = fields.Optional("nexttime");
    if (!fields.Ok()) return;
    if (ResourcesSystem* resources = ResourcesSystem::Instance()) {
        resources->CanClickTimes = *woodTimes;
        // An answer without nexttime keeps the refill time already stored.
        if (nexttime) resources->nexttime = *nexttime;
    }
    if (done) done();
}

void ActionAnswers::OnGetWood(const std::string& text, const std::function<void(int num, int woodTimes)>& done,
                              const Done& failed) {
    ActionSuccess success(text, "getWood");
    // A refused or empty answer ends here and a malformed one at the Ok() test; both run failed,
    // so the caller is told either way.
    if (!success) {
        if (failed) failed();
        return;
    }
    AnswerFields fields = success.Fields();
    const std::optional<std::int32_t> num = fields.Require("num");
    const std::optional<std::int32_t> woodTimes = fields.Require("woodTimes");
    const std::optional<std::int32_t> nexttime = fields.Optional("nexttime");
    if (!fields.Ok()) {
        if (failed) failed();
        return;
    }
    // Only the refill time is stored here. The granted wood and the chops left go to done, and
    // CanClickTimes is not written, unlike in OnWoodState.
    if (nexttime) {
        if (ResourcesSystem* resources = ResourcesSystem::Instance()) resources->nexttime = *nexttime;
    }
    if (done) done(*num, *woodTimes);
}

void ActionAnswers::OnMakeWood(const std::string& text, const Done& done, const Done& failed) {
    ActionSuccess success(text, "makeWood");
    if (!success) {
        if (failed) failed();
        return;
    }
    AnswerFields fields = success.Fields();
    const std::optional<std::int32_t> num = fields.Require("num");
    const std::optional<std::string> saveData = fields.SaveData();
    std::optional<std::vector<Attachment>> items = fields.Items();
    // Tested before the first change, so failed means that no wood was spent, no record replaced
    // and no bag updated.
    if (!fields.Ok()) {
        if (failed) failed();
        return;
    }
    SpendWood(*num);
    // Without a record in the answer, slot 0 and the live record stay as they are. The reload
    // comes before TakeBag, so the bag of this answer is applied last.
    if (saveData) TakeStateRecord(*saveData);
    TakeBag(std::move(*items));
    if (done) done();
}

void ActionAnswers::OnBuyGood(const std::string& text, const Done& done) {
    ActionSuccess success(text, "buyGood");
    if (!success) return;
    AnswerFields fields = success.Fields();
    const std::optional<std::int32_t> num = fields.Require("num");
    std::optional<std::vector<Attachment>> items = fields.Items();
    // There is no failed callback here: a refused or malformed purchase shows itself to the caller
    // only by done not running.
    if (!fields.Ok()) return;
    SpendWood(*num);
    TakeBag(std::move(*items));
    if (done) done();
}

void ActionAnswers::OnUseItem(const std::string& text, const Done& done) {
    ActionSuccess success(text, "useItem");
    if (!success) return;
    AnswerFields fields = success.Fields();
    // No wood amount is read, as using an item changes just the record and the bag.
    const std::optional<std::string> saveData = fields.SaveData();
    std::optional<std::vector<Attachment>> items = fields.Items();
    if (!fields.Ok()) return;
    if (saveData) TakeStateRecord(*saveData);
    TakeBag(std::move(*items));
    if (done) done();
}
