/*
 * Runs an A* search over the grid's nodes. FindPath expands the cheapest open node, links each
 * neighbour to it through Parent, and CalculatePath follows those links back from the goal. The
 * two lists are static and reset at the start of each search, so only one search can run at a
 * time.
 */
#include "devtools/pathfinding/AStar.h"

#include <algorithm>

#include "devtools/pathfinding/GridManager.h"
#include "engine/core/math/Vector3.h"
#include "framework/log/Log.h"

PriorityQueue AStar::OpenList;
PriorityQueue AStar::ClosedList;

float AStar::HeuristicEstimateCost(const AStarNode& a, const AStarNode& b) {
    return engine::Vector3::Distance(a.Position, b.Position);
}

AStar::Path AStar::CalculatePath(AStarNode* node) {
    Path path;
    // Every node on the chain must be owned by a shared_ptr, or shared_from_this throws.
    for (AStarNode* current = node; current; current = current->Parent) path.push_back(current->shared_from_this());
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<AStar::Path> AStar::FindPath(const AStarNodePtr& start, const AStarNodePtr& goal) {
    if (!start || !goal) return std::nullopt;
    GridManager* grid = GridManager::Instance();
    // Links left by an earlier search would carry a path past its start.
    if (grid) grid->ClearParents();
    // ClearParents reaches only the grid's own nodes, and start may be a free-standing one.
    start->Parent = nullptr;

    OpenList = PriorityQueue();
    start->NodeTotalCost = 0.0f;
    start->EstimatedCost = HeuristicEstimateCost(*start, *goal);
    OpenList.Push(start);
    ClosedList = PriorityQueue();

    std::vector<AStarNodePtr> neighbours;
    while (OpenList.Length() != 0) {
        const AStarNodePtr node = OpenList.First();
        // Positions are compared, not pointers, since goal may be free-standing; it has to sit on
        // a cell centre to be met.
        if (node->Position == goal->Position) return CalculatePath(node.get());

        neighbours.clear();
        if (grid) grid->GetNeighbours(*node, neighbours);
        for (const AStarNodePtr& neighbour : neighbours) {
            if (ClosedList.Contains(neighbour.get())) continue;
            neighbour->NodeTotalCost = node->NodeTotalCost + HeuristicEstimateCost(*node, *neighbour);
            neighbour->Parent = node.get();
            neighbour->EstimatedCost = neighbour->NodeTotalCost + HeuristicEstimateCost(*neighbour, *goal);
            if (!OpenList.Contains(neighbour.get())) OpenList.Push(neighbour);
        }
        ClosedList.Push(node);
        // Remove also sorts again, which puts open nodes whose costs changed above in their new
        // places.
        OpenList.Remove(node.get());
    }
    Log::E("Goal Not Found");
    return std::nullopt;
}
