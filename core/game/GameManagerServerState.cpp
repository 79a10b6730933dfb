// What the server's answers hand to the game manager, and the collection
// and letters as the rules read them.
#include <algorithm>

#include "core/game/GameManager.h"

// Replaces the whole bag list instead of merging into it. Entries with a count of zero are dropped
// first: counts 3, 0, 5 are kept as 3, 5.
void GameManager::UpdateItemList(std::vector<Attachment> list) {
    std::erase_if(list, [](const Attachment& entry) { return entry.num == 0; });
    if (!_AttachmentDetail) _AttachmentDetail = AttachmentDetail{};
    _AttachmentDetail->itemList = std::move(list);
}

// Any non-zero state sets HasWife, while ExsitFemaleTarrow keeps the number itself. Before the
// state record exists only the number is stored.
void GameManager::SetTarrowState(int tarrowState) {
    if (GameInfo) GameInfo->HasWife = tarrowState != 0;
    ExsitFemaleTarrow = tarrowState;
}

void GameManager::SetAdTimes(const AdTimes& times) {
    getwoodtimes = times.getwoodtimes;
    speeduptimes = times.speeduptimes;
    buygoodstimes = times.buygoodstimes;
    begtimes = times.begtimes;
    adtotaltimes = times.adtotaltimes;
}

std::vector<Collect>& GameManager::GetCollect() {
    if (!_CollectDetail) _CollectDetail = CollectDetail{};
    // Each call purges the entries with story id -1, which can shift the elements an earlier
    // caller still refers to.
    std::erase_if(_CollectDetail->collectList, [](const Collect& entry) { return entry.storyId == -1; });
    return _CollectDetail->collectList;
}

std::vector<VisitorMailDetail> GameManager::GetVisitorMail() const {
    std::vector<VisitorMailDetail> visible;
    if (!_VisitorMail) return visible;
    const std::int64_t now = GetCurrentTime();
    for (const VisitorMailDetail& mail : _VisitorMail->mails) {
        // validTime is a start, not an expiry: at time 100, mails with 90 and 100 are returned and
        // one with 101 is held back.
        if (now >= mail.validTime) visible.push_back(mail);
    }
    return visible;
}
