#pragma once
// The records of a dialogue file: one story's dialogue graph. The keys of the
// file are the field names as written here; a missing key leaves the field
// at its default.
#include <string>
#include <vector>

#include "engine/json/Record.h"

// An edge to the next node; outBlock -1 ends the dialogue.
struct LinkPort {
    int outBlock = 0;
    int outEnding = 0;
    std::string text;  // the line (only the first link's is shown)
    int rewardId = 0;
};
ENGINE_JSON_RECORD(LinkPort, outBlock, outEnding, text, rewardId)

// One line, or the choice when it has two or more links.
struct BlockNode {
    static constexpr int kCreature = 0;
    static constexpr int kVisitor = 2;
    static constexpr int kNarrator = 3;

    int ID = 0;
    int CharacterType = 0;  // 0 creature, 2 visitor, 3 narrator; others are passed over
    std::string Name;
    std::string Sound;    // "" no change, "0" stop the dialogue's music, else a piece to start
    std::string HeadImg;  // creature portrait icon id as decimal text
    bool Shake = false;
    std::string extraData;
    std::vector<LinkPort> linkPort;
};
ENGINE_JSON_RECORD(BlockNode, ID, CharacterType, Name, Sound, HeadImg, Shake, extraData, linkPort)

struct EndingNode {
    int ID = 0;
    int index = 0;
    int rewardId = 0;
};
ENGINE_JSON_RECORD(EndingNode, ID, index, rewardId)

struct SPDialog {
    int Id = 0;
    int Type = 0;
    std::string Bg;
    std::vector<BlockNode> BlockNodes;  // the walk starts at ID 0
    std::vector<EndingNode> EndingNodes;

    // The first node with that ID, or null.
    BlockNode* GetBlockNode(int id);
    const BlockNode* GetBlockNode(int id) const;
    const EndingNode* GetEndingNode(int id) const;
};
ENGINE_JSON_RECORD(SPDialog, Id, Type, Bg, BlockNodes, EndingNodes)

struct SPDialogCompeletes {
    std::vector<int> CompleteList;
};
ENGINE_JSON_RECORD(SPDialogCompeletes, CompleteList)
