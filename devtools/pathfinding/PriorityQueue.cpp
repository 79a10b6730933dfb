/*
 * Keeps the node list sorted by sorting it again after each change, and finds nodes by pointer
 * identity.
 */
#include "devtools/pathfinding/PriorityQueue.h"

#include <algorithm>

bool PriorityQueue::Contains(const AStarNode* node) const {
    return std::any_of(mNodes.begin(), mNodes.end(), [node](const AStarNodePtr& entry) { return entry.get() == node; });
}

void PriorityQueue::Push(const AStarNodePtr& node) {
    mNodes.push_back(node);
    Sort();
}

void PriorityQueue::Remove(const AStarNode* node) {
    const auto it = std::find_if(mNodes.begin(), mNodes.end(), [node](const AStarNodePtr& entry) { return entry.get() == node; });
    if (it != mNodes.end()) mNodes.erase(it);
    // Sorts even when nothing was removed, as a node's EstimatedCost can change while it is in the
    // list.
    Sort();
}

void PriorityQueue::Sort() {
    std::stable_sort(mNodes.begin(), mNodes.end(), [](const AStarNodePtr& a, const AStarNodePtr& b) { return *a < *b; });
}
