#pragma once
// What the server's answers change in parts of the game that own that state:
// the game manager (the mate's state, the new-mail flag, the advertisement
// counters, the bag), the live state record (HasWife) and the resources
// sub-system (the chop counters). Until an owner installs its hook, the value
// is kept here, so the answers work on their own; the owner takes a value
// over by installing the hook and reading what was kept.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/records/Attachment.h"

struct AdTimes {
    int getwoodtimes = 0;
    int buygoodstimes = 0;
    int speeduptimes = 0;
    int begtimes = 0;
    int adtotaltimes = 0;
};

class ServerGameState {
public:
    // GameManager::ExsitFemaleTarrow: 0 no mate, 1 present, 2 carrying wood.
    static inline int ExsitFemaleTarrow = 0;
    // GameSystemInfo::HasWife of the live state record.
    static inline bool HasWife = false;
    // GameManager::IsNewSysMail.
    static inline bool IsNewSysMail = false;
    // GameManager::getwoodtimes and the other advertisement counters.
    static inline AdTimes adTimes;
    // ResourcesSystem::CanClickTimes and ResourcesSystem::nexttime.
    static inline int CanClickTimes = 0;
    static inline std::int64_t nexttime = 0;
    // The bag that GameManager::UpdateItemList was last given.
    static inline std::vector<Attachment> itemList;

    struct Hooks {
        std::function<void(std::vector<Attachment>& list)> updateItemList;
        std::function<void(int tarrowState)> setExsitFemaleTarrow;
        std::function<void(bool hasWife)> setHasWife;
        std::function<void(bool isNew)> setIsNewSysMail;
        std::function<void(const AdTimes& times)> setAdTimes;
        std::function<void(int times)> setCanClickTimes;
        std::function<void(std::int64_t time)> setNextTime;
    };
    static inline Hooks hooks;

    static void UpdateItemList(std::vector<Attachment> list);
    static void SetExsitFemaleTarrow(int tarrowState);
    static void SetHasWife(bool hasWife);
    static void SetIsNewSysMail(bool isNew);
    static void SetAdTimes(const AdTimes& times);
    static void SetCanClickTimes(int times);
    static void SetNextTime(std::int64_t time);

    // Every value and hook back to its default.
    static void Reset();
};
