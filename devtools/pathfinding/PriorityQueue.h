#pragma once
// The search's open and closed lists: nodes kept sorted by estimated cost,
// lowest first. Equal costs keep their insertion order.
#include <cstddef>
#include <vector>

#include "devtools/pathfinding/AStarNode.h"

class PriorityQueue {
public:
    std::size_t Length() const { return mNodes.size(); }
    bool Contains(const AStarNode* node) const;
    // The lowest node, or null when empty.
    AStarNodePtr First() const { return mNodes.empty() ? nullptr : mNodes.front(); }
    void Push(const AStarNodePtr& node);
    void Remove(const AStarNode* node);

private:
    void Sort();
    std::vector<AStarNodePtr> mNodes;
};
