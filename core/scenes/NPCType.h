#pragma once
// Kinds of tappable scene objects, as SceneButtonClick carries them and
// GameManager::EventMask lists them.
#include <string_view>

enum class NPCType : int {
    Businessman = 0,      // the merchant in the backyard
    Animal = 1,           // the visiting animal
    H2FDoor = 2,          // house door to the front yard
    F2HDoor = 3,          // front-yard door to the house
    H2BDoor = 4,          // house door to the backyard
    Bookrack = 5,         // the album
    MakeButton = 6,       // the workbench
    WoodButotn = 7,       // the wood pile
    FemaleTarrow = 8,     // the Tarrow's mate
    B2HDoor = 9,          // backyard door to the house
    MailSystem = 10,      // the mailbox
    AdGetWood = 11,       // advertisement spot for wood
    AdFreeItem = 12,      // advertisement spot for a free item
    FemaleTarrowRug = 13, // the mate's rug
    All = 14,
};

inline constexpr int kNPCTypeCount = 15;

// The member name ("H2FDoor"); empty for a value outside the enumeration.
std::string_view ToString(NPCType type);
// The kind named as in the scenes ("WoodButotn" or its number); false when unknown.
bool ParseNPCType(std::string_view text, NPCType& out);
