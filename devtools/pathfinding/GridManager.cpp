/*
 * Divides a rectangle of the x-z plane into cells and answers the path search's questions about
 * them. BuildGrid creates the nodes and marks the obstacles; after that, positions turn into
 * indices and indices into rows, columns and centres. The counts and cell size are public, so
 * BuildGrid has to run again after they change to keep the node table in step.
 */
#include "devtools/pathfinding/GridManager.h"

#include <algorithm>

#include "devtools/pathfinding/TaggedObjects.h"
#include "engine/core/data/ComponentFields.h"

void GridManager::Deserialize(const engine::ComponentFields& fields) {
    MonoSingleton<GridManager>::Deserialize(fields);
    // At least one row and column are kept, because GetRow and GetColumn divide by NumOfColumns.
    NumOfRows = std::max(1, fields.GetInt("NumOfRows", NumOfRows));
    NumOfColumns = std::max(1, fields.GetInt("NumOfColumns", NumOfColumns));
    GridCellSize = fields.GetFloat("GridCellSize", GridCellSize);
    if (GridCellSize <= 0.0f) GridCellSize = 1.0f;
    ShowGrid = fields.GetBool("ShowGrid", ShowGrid);
    ShowObstacleBlocks = fields.GetBool("ShowObstacleBlocks", ShowObstacleBlocks);
}

void GridManager::BuildGrid() {
    NumOfRows = std::max(1, NumOfRows);
    NumOfColumns = std::max(1, NumOfColumns);
    // The fields may have been set directly since loading; the negated test also catches NaN.
    if (!(GridCellSize > 0.0f)) GridCellSize = 1.0f;
    mObstacleList.clear();
    for (engine::GameObject* obstacle : FindGameObjectsWithTag("Obstacle")) mObstacleList.emplace_back(obstacle);

    mNodes.clear();
    mNodes.reserve(static_cast<std::size_t>(NumOfRows) * static_cast<std::size_t>(NumOfColumns));
    for (int row = 0; row < NumOfRows; ++row) {
        for (int column = 0; column < NumOfColumns; ++column) {
            // Nodes are pushed in index order, so an index from GetGridIndex addresses mNodes
            // directly. With 10 columns and cell size 1, row 2, column 3 is index 23, centred at
            // (3.5, 0, 2.5).
            mNodes.push_back(std::make_shared<AStarNode>(GetGridCellCenter(row * NumOfColumns + column)));
        }
    }
    for (const auto& obstacle : mObstacleList) {
        const engine::GameObject* object = obstacle.Get();
        if (!object) continue;
        // Only the cell holding the object's position is blocked, whatever the object's size; an
        // object outside the grid blocks nothing.
        const int index = GetGridIndex(object->transform()->position());
        if (index < 0) continue;
        mNodes[static_cast<std::size_t>(index)]->MarkAsObstacle();
    }
}

bool GridManager::IsInBounds(engine::Vector3 position) const {
    const float width = static_cast<float>(NumOfColumns) * GridCellSize;
    const float depth = static_cast<float>(NumOfRows) * GridCellSize;
    return position.x >= mOrigin.x && position.x <= mOrigin.x + width && position.z >= mOrigin.z &&
           position.z <= mOrigin.z + depth;
}

// Height is ignored. With 10 columns of size 1, x = 10 gives column 10, which is lowered to 9.
int GridManager::GetGridIndex(engine::Vector3 position) const {
    if (!IsInBounds(position)) return -1;
    const engine::Vector3 local = position - mOrigin;
    // The far edges pass the bounds test; they belong to the last cells.
    const int column = std::min(static_cast<int>(local.x / GridCellSize), NumOfColumns - 1);
    const int row = std::min(static_cast<int>(local.z / GridCellSize), NumOfRows - 1);
    return row * NumOfColumns + column;
}

engine::Vector3 GridManager::GetGridCellPosition(int index) const {
    const float x = static_cast<float>(GetColumn(index)) * GridCellSize;
    const float z = static_cast<float>(GetRow(index)) * GridCellSize;
    return mOrigin + engine::Vector3(x, 0.0f, z);
}

engine::Vector3 GridManager::GetGridCellCenter(int index) const {
    return GetGridCellPosition(index) + engine::Vector3(GridCellSize / 2.0f, 0.0f, GridCellSize / 2.0f);
}

AStarNodePtr GridManager::Node(int row, int column) const {
    // Column -1 of row 1 would otherwise give index 9, the last cell of row 0.
    if (row < 0 || column < 0 || row >= NumOfRows || column >= NumOfColumns) return nullptr;
    const std::size_t index = static_cast<std::size_t>(row * NumOfColumns + column);
    return index < mNodes.size() ? mNodes[index] : nullptr;
}

// Works from the position, so a node outside the table will do. Results are appended; the caller
// empties the list first.
void GridManager::GetNeighbours(const AStarNode& node, std::vector<AStarNodePtr>& neighbours) const {
    const int index = GetGridIndex(node.Position);
    if (index < 0) return;
    const int row = GetRow(index);
    const int column = GetColumn(index);
    AssignNeighbour(row - 1, column, neighbours);
    AssignNeighbour(row + 1, column, neighbours);
    AssignNeighbour(row, column + 1, neighbours);
    AssignNeighbour(row, column - 1, neighbours);
}

void GridManager::AssignNeighbour(int row, int column, std::vector<AStarNodePtr>& neighbours) const {
    AStarNodePtr node = Node(row, column);
    // Obstacles are dropped here, so a search never steps into a blocked cell.
    if (node && !node->IsObstacle) neighbours.push_back(std::move(node));
}

void GridManager::ClearParents() {
    for (const AStarNodePtr& node : mNodes) node->Parent = nullptr;
}
