#pragma once
// What the storage keeps for the game's rules: the player's counters and
// timers, system mails, gift codes, the ledger of wood and items, and the
// one change of goods that every game action commits as a whole.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/PaymentRecords.h"
#include "server/storage/StorageRecords.h"

namespace server {

// Rewards of "watchAd", numbered 1 to 7 by the client.
inline constexpr int kAdKinds = 7;

// The player's timers and counters; a player without a stored row gets the
// rules' new-player values.
struct GameState {
    // Chops left at the chopping block and the server time of the next
    // refill, 0 while the pile is full.
    std::int32_t chopsLeft = 0;
    std::int64_t nextRefill = 0;
    // Advertisement rewards granted on the local day `adDay`, by kind - 1.
    std::int32_t adDay = 0;
    std::array<std::int32_t, kAdKinds> adsUsed{};
    // The Tarrow's mate: present, and the time from which her wood accrues.
    bool matePresent = false;
    std::int64_t mateSince = 0;
    // Monthly card: last local day it covers (0 never bought), the day and
    // the time of the last daily reward.
    std::int32_t cardLastDay = 0;
    std::int32_t cardClaimDay = 0;
    std::int64_t cardClaimTime = 0;
};

struct ItemDelta {
    std::int32_t itemid = 0;
    std::int32_t delta = 0;
};

// A merchant's offer sold: the calendar slot of the offer and the goods.
struct SoldGoods {
    std::int32_t offerSlot = 0;
    std::int32_t goodsItemId = 0;
    // A mark older than this is taken for an earlier offer of the same slot.
    std::int64_t validSeconds = 0;
};

struct ChangeResult;

// The answer of a request that carried "req_time", kept so that a repeat
// is answered from it; written inside the change's transaction from its
// result.
struct StoredReply {
    std::string endpoint;
    std::int64_t reqTime = 0;
    std::function<std::string(const ChangeResult&)> answer;
};

struct SlotWrite {
    int slot = 0;
    std::string text;
    std::int64_t clientTime = 0;
};

// Everything one game action changes, applied in one transaction together
// with a ledger row for the wood and one for each item.
struct GameChange {
    std::int32_t uid = 0;
    std::int64_t now = 0;
    // Why, for the ledger ("makeWood", "watchAd 1", ...), and what it was
    // about ("goods 3", "mail 7", ...).
    std::string reason;
    std::string ref;
    std::int32_t woodDelta = 0;
    std::vector<ItemDelta> items;
    std::optional<GameState> state;
    std::optional<SlotWrite> slot;
    std::optional<StoredReply> reply;
    std::optional<std::int64_t> claimMail;
    std::optional<std::string> useCode;
    std::optional<SoldGoods> sold;
    // A purchase granted by this change; refused when it was granted before.
    std::optional<PurchaseClaim> purchase;
};

enum class ChangeOutcome {
    Applied,
    NotEnoughWood,
    NotEnoughItems,
    // Wood or an item count would leave the 32-bit range.
    TooMuch,
    MailNotClaimable,
    CodeUsedUp,
    CodeAlreadyUsed,
    AlreadySold,
    AlreadyGranted,
};

struct ChangeResult {
    ChangeOutcome outcome = ChangeOutcome::Applied;
    // After the change (before it when refused).
    std::int32_t wood = 0;
    std::vector<ItemRecord> bag;
};

struct LocalisedText {
    std::string english;
    std::string simplified;
    std::string traditional;
};

struct NewSystemMail {
    LocalisedText title;
    LocalisedText content;
    std::int32_t wood = 0;
    std::vector<ItemRecord> items;
    std::int64_t validUntil = 0;
    std::int64_t createdAt = 0;
};

struct MailCreated {
    std::int64_t id = 0;
    int recipients = 0;
};

struct SystemMailRecord {
    std::int64_t id = 0;
    LocalisedText title;
    LocalisedText content;
    std::int32_t wood = 0;
    std::vector<ItemRecord> items;
    std::int64_t validUntil = 0;
    bool claimed = false;
};

struct GiftCodeRecord {
    // Upper case, as it is matched.
    std::string code;
    // Shown as the reward's title.
    std::string name;
    std::int32_t wood = 0;
    std::vector<ItemRecord> items;
    std::int64_t validUntil = 0;
    // Players that may redeem it in all, 0 without a limit.
    std::int32_t maxUses = 0;
    std::int32_t uses = 0;
    // Distribution channels it is for; empty for every channel.
    std::vector<std::int32_t> channels;
    std::int64_t createdAt = 0;
};

struct LedgerRow {
    std::int64_t at = 0;
    std::string reason;
    std::string ref;
    // 0 for wood, else the item.
    std::int32_t itemid = 0;
    std::int32_t amount = 0;
    std::int32_t balanceAfter = 0;
};

}  // namespace server
