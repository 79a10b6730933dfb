#pragma once
// Grid path finding over the current GridManager: four directions, straight-
// line distances, the lowest estimated cost first. A search starts from clean
// parent links, so a path never runs on into the links of an earlier search.
#include <optional>
#include <vector>

#include "devtools/pathfinding/AStarNode.h"
#include "devtools/pathfinding/PriorityQueue.h"

class AStar {
public:
    using Path = std::vector<AStarNodePtr>;

    // The nodes from start to goal, or nothing ("Goal Not Found" logged).
    static std::optional<Path> FindPath(const AStarNodePtr& start, const AStarNodePtr& goal);
    static float HeuristicEstimateCost(const AStarNode& a, const AStarNode& b);
    // The Parent chain from node back to a node without parent, start first.
    static Path CalculatePath(AStarNode* node);

    static PriorityQueue OpenList;
    static PriorityQueue ClosedList;
};
