/*
 * Finds nodes by a linear search on their ID, so with duplicates the earliest in the file wins.
 */
#include "screens/story/SPDialog.h"

BlockNode* SPDialog::GetBlockNode(int id) {
    for (BlockNode& node : BlockNodes) {
        if (node.ID == id) return &node;
    }
    return nullptr;
}

// Shares the search above, which changes nothing.
const BlockNode* SPDialog::GetBlockNode(int id) const { return const_cast<SPDialog*>(this)->GetBlockNode(id); }

const EndingNode* SPDialog::GetEndingNode(int id) const {
    for (const EndingNode& node : EndingNodes) {
        if (node.ID == id) return &node;
    }
    return nullptr;
}
