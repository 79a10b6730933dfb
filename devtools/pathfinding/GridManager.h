#pragma once
// The path finder's grid: NumOfRows x NumOfColumns square cells lying on the
// x-z plane from the world origin, one node per cell, the cells under objects
// tagged "Obstacle" (taken when the component wakes) marked as obstacles.
// Cells are numbered row by row: index = row x NumOfColumns + column.
// A position on the grid's far edge belongs to the last row or column.
//
// Template fields: "NumOfRows", "NumOfColumns", "GridCellSize", "ShowGrid",
// "ShowObstacleBlocks".
#include <vector>

#include "devtools/pathfinding/AStarNode.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "framework/singleton/MonoSingleton.h"

class GridManager : public MonoSingleton<GridManager> {
public:
    int NumOfRows = 10;
    int NumOfColumns = 10;
    float GridCellSize = 1.0f;
    bool ShowGrid = true;
    bool ShowObstacleBlocks = true;

    engine::Vector3 Origin() const { return mOrigin; }

    // Cell of a position, or -1 outside the grid.
    int GetGridIndex(engine::Vector3 position) const;
    engine::Vector3 GetGridCellPosition(int index) const;
    engine::Vector3 GetGridCellCenter(int index) const;
    int GetRow(int index) const { return index / NumOfColumns; }
    int GetColumn(int index) const { return index % NumOfColumns; }
    bool IsInBounds(engine::Vector3 position) const;
    // The free cells above, below, right and left of the node's cell, in that order.
    void GetNeighbours(const AStarNode& node, std::vector<AStarNodePtr>& neighbours) const;
    void AssignNeighbour(int row, int column, std::vector<AStarNodePtr>& neighbours) const;
    // The node of a cell; null outside the table.
    AStarNodePtr Node(int row, int column) const;
    const std::vector<AStarNodePtr>& Nodes() const { return mNodes; }
    // Forgets every node's Parent (each search starts from clean links).
    void ClearParents();
    // Builds the table again from the current obstacle objects.
    void BuildGrid();

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override { BuildGrid(); }

private:
    engine::Vector3 mOrigin;
    std::vector<engine::Ref<engine::GameObject>> mObstacleList;
    std::vector<AStarNodePtr> mNodes;
};
