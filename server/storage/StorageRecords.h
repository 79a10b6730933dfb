#pragma once
// What the storage keeps, as plain records.
#include <array>
#include <cstdint>
#include <string>

#include "engine/crypto/CipherKey.h"

namespace server {

inline constexpr int kSlotCount = 9;

struct CipherSession {
    engine::crypto::KeyId keyId{};
    engine::crypto::CipherKey key{};
    std::int64_t createdAt = 0;
    // The player that signed in with this key; 0 before a sign-in.
    std::int32_t uid = 0;
};

// A sign-in identity: the kind ("guest", "account", "login:<logintype>") and
// the device id, account name or the channel's open id.
struct Identity {
    std::string kind;
    std::string name;
};

struct AccountRecord {
    std::int32_t uid = 0;
    // Empty for identities that carry no password.
    std::string passwordHash;
};

struct NewPlayer {
    std::string nickname;
    std::int32_t wood = 0;
    std::int64_t createdAt = 0;
};

struct SignInRecord {
    AccountRecord account;
    bool created = false;
};

enum class BindOutcome { Bound, TakenByAnotherPlayer, KindAlreadyBound };

struct AdCounters {
    std::int32_t woodTimes = 0;
    std::int32_t buyGoodsTimes = 0;
    std::int32_t speedUpTimes = 0;
    std::int32_t begTimes = 0;
    std::int32_t adTotalTimes = 0;
};

// Only what the play-time rules need; the identity number itself is never kept.
struct RealNameState {
    bool verified = false;
    // YYYYMMDD from a checked identity number, 0 when not known.
    std::int32_t birthDate = 0;
    // The age a distribution channel reported for its own verification, -1 none.
    std::int32_t channelAge = -1;
};

struct PlayTime {
    std::int64_t lastSeen = 0;
    // Local day number the day counter belongs to.
    std::int32_t day = 0;
    std::int64_t todaySeconds = 0;
    std::int64_t totalSeconds = 0;
};

struct PlayerRecord {
    std::int32_t uid = 0;
    std::string nickname;
    std::int32_t wood = 0;
    // The Tarrow's mate: 0 none, 1 present, 2 carrying wood.
    std::int32_t tarrowState = 0;
    AdCounters counters;
    RealNameState realName;
    PlayTime playTime;
    std::int64_t createdAt = 0;
};

struct ItemRecord {
    std::int32_t itemid = 0;
    std::int32_t num = 0;
};

using SlotTexts = std::array<std::string, kSlotCount>;

}  // namespace server
