/*
 * Each setter hands its value to the owner's hook if one is installed and stops there; otherwise
 * it stores the value in the matching static field. A kept field therefore goes stale once its
 * hook is set. Reset clears both sides.
 */
#include "online/server/ServerGameState.h"

void ServerGameState::UpdateItemList(std::vector<Attachment> list) {
    if (hooks.updateItemList) {
        // The hook gets this function's own copy by reference, so it can move from the list
        // without touching the caller's.
        hooks.updateItemList(list);
        return;
    }
    itemList = std::move(list);
}

void ServerGameState::SetExsitFemaleTarrow(int tarrowState) {
    if (hooks.setExsitFemaleTarrow) {
        hooks.setExsitFemaleTarrow(tarrowState);
        return;
    }
    ExsitFemaleTarrow = tarrowState;
}

void ServerGameState::SetHasWife(bool hasWife) {
    if (hooks.setHasWife) {
        hooks.setHasWife(hasWife);
        return;
    }
    HasWife = hasWife;
}

void ServerGameState::SetIsNewSysMail(bool isNew) {
    if (hooks.setIsNewSysMail) {
        hooks.setIsNewSysMail(isNew);
        return;
    }
    IsNewSysMail = isNew;
}

void ServerGameState::SetAdTimes(const AdTimes& times) {
    if (hooks.setAdTimes) {
        hooks.setAdTimes(times);
        return;
    }
    adTimes = times;
}

void ServerGameState::SetCanClickTimes(int times) {
    if (hooks.setCanClickTimes) {
        hooks.setCanClickTimes(times);
        return;
    }
    CanClickTimes = times;
}

void ServerGameState::SetNextTime(std::int64_t time) {
    if (hooks.setNextTime) {
        hooks.setNextTime(time);
        return;
    }
    nexttime = time;
}

void ServerGameState::Reset() {
    // Written directly, not through the setters, which would send these defaults to installed
    // hooks and leave the fields unchanged.
    ExsitFemaleTarrow = 0;
    HasWife = false;
    IsNewSysMail = false;
    adTimes = {};
    CanClickTimes = 0;
    nexttime = 0;
    itemList.clear();
    hooks = {};
}
