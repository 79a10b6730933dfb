#pragma once
// One cell of the path finder's grid. Parent is a plain link to the node a
// search reached this one from: nodes are owned by the grid (or by whoever
// made a free-standing start or goal), never by their children.
#include <memory>

#include "engine/core/math/Vector3.h"

class AStarNode : public std::enable_shared_from_this<AStarNode> {
public:
    AStarNode() = default;
    explicit AStarNode(engine::Vector3 position) : Position(position) {}

    void MarkAsObstacle() { IsObstacle = true; }

    // Ordered by estimated cost, the search's sort key.
    bool operator<(const AStarNode& other) const { return EstimatedCost < other.EstimatedCost; }

    float NodeTotalCost = 1.0f;
    float EstimatedCost = 0.0f;
    bool IsObstacle = false;
    AStarNode* Parent = nullptr;
    engine::Vector3 Position;
};

using AStarNodePtr = std::shared_ptr<AStarNode>;
