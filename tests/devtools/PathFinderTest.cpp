/*
 * Checks the grid and the A* search on it, from small text drawings up to the sample component
 * that searches by itself. A drawing becomes tagged objects in the scene, and BuildGrid turns them
 * into cells, so objects and size fields have to be in place before that call. FindPath gets two
 * nodes and no grid, which means a grid must have been built first. Columns run along x and rows
 * along z, and a cell's index is row * columns + column.
 */
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "devtools/pathfinding/AStar.h"
#include "devtools/pathfinding/GridManager.h"
#include "devtools/pathfinding/TestAStar.h"
#include "devtools/DevtoolsTest.h"
#include "engine/base/LogSink.h"

namespace {

using devtoolstest::DevtoolsTest;

// A grid drawn as text, row 0 first: '.' free, '#' obstacle, 'S' start, 'G' goal.
struct GridCase {
    const char* name;
    // The rows must have equal length, because the column count is taken from the first one.
    std::vector<std::string> rows;
    // Cells on the path, start and goal included; 0 when there is none.
    std::size_t length;
};

class PathFinderTest : public DevtoolsTest, public ::testing::WithParamInterface<GridCase> {
protected:
    // Places a tagged marker in the middle of each cell that is not free, then builds a grid of
    // unit cells over them.
    GridManager* MakeGrid(const std::vector<std::string>& rows) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const char cell = rows[r][c];
                if (cell == '.') continue;
                engine::GameObject* marker = engine::GameObject::Create(std::string(1, cell));
                marker->SetTag(cell == '#' ? "Obstacle" : cell == 'S' ? "Start" : "End");
                // The half puts the marker at the cell's centre: row 2, column 3 becomes (3.5, 0,
                // 2.5). On a whole number it would sit on the border between two cells.
                marker->transform()->SetPosition({static_cast<float>(c) + 0.5f, 0.0f, static_cast<float>(r) + 0.5f});
            }
        }
        engine::GameObject* holder = engine::GameObject::Create("Grid");
        auto* grid = holder->AddComponent<GridManager>();
        grid->NumOfRows = static_cast<int>(rows.size());
        grid->NumOfColumns = static_cast<int>(rows.front().size());
        grid->GridCellSize = 1.0f;
        // Comes last, as the build works from the markers and the size fields set above.
        grid->BuildGrid();
        return grid;
    }

    // Goes by position and not by identity, so it also works for nodes that were created outside
    // the grid.
    static std::pair<int, int> CellOf(const GridManager& grid, const AStarNode& node) {
        const int index = grid.GetGridIndex(node.Position);
        return {grid.GetRow(index), grid.GetColumn(index)};
    }

    // Returns row and column of the first match, or (-1, -1) when the letter is not in the
    // drawing.
    static std::pair<int, int> Find(const std::vector<std::string>& rows, char wanted) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::size_t c = rows[r].find(wanted);
            if (c != std::string::npos) return {static_cast<int>(r), static_cast<int>(c)};
        }
        return {-1, -1};
    }
};

TEST_P(PathFinderTest, FindsTheExpectedPath) {
    const GridCase& grid = GetParam();
    GridManager* manager = MakeGrid(grid.rows);
    const auto [startRow, startColumn] = Find(grid.rows, 'S');
    auto [goalRow, goalColumn] = Find(grid.rows, 'G');
    // A drawing without a 'G' searches from the start cell to itself, as StartIsGoal does with its
    // path of one cell.
    if (goalRow < 0) std::tie(goalRow, goalColumn) = std::make_pair(startRow, startColumn);
    // Free-standing start and goal nodes, as the sample makes them.
    auto start = std::make_shared<AStarNode>(manager->GetGridCellCenter(startRow * manager->NumOfColumns + startColumn));
    auto goal = std::make_shared<AStarNode>(manager->GetGridCellCenter(goalRow * manager->NumOfColumns + goalColumn));

    // Opened before the search, because a failed search is recognised by its log line as well as
    // by the empty result.
    engine::LogCapture log;
    const auto path = AStar::FindPath(start, goal);
    if (grid.length == 0) {
        EXPECT_FALSE(path.has_value());
        EXPECT_TRUE(log.Contains("Goal Not Found"));
        return;
    }
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size(), grid.length);
    // The path begins with the very node passed in. Its end is compared by cell, so it may be the
    // grid's own node for the goal cell.
    EXPECT_EQ(path->front(), start);
    EXPECT_EQ(CellOf(*manager, *path->back()), std::make_pair(goalRow, goalColumn));
    // Each step goes to a free cell beside the one before.
    for (std::size_t i = 1; i < path->size(); ++i) {
        const auto [r0, c0] = CellOf(*manager, *(*path)[i - 1]);
        const auto [r1, c1] = CellOf(*manager, *(*path)[i]);
        // Row and column distance add up to 1, which rules out diagonal moves as well as staying
        // in place.
        EXPECT_EQ(std::abs(r1 - r0) + std::abs(c1 - c0), 1) << "step " << i;
        EXPECT_EQ(grid.rows[static_cast<std::size_t>(r1)][static_cast<std::size_t>(c1)] == '#', false) << "step " << i;
    }
    EXPECT_FALSE(log.Contains("Goal Not Found"));
}

// Lengths count cells and not moves: "S..G" has four cells for three moves. AroundAWall goes down
// the left column, through the bottom middle and up the right column, 3 + 1 + 3 = 7. In the
// enclosed cases four obstacles are enough, since the free corners would need a diagonal move.
const GridCase kGrids[] = {
    {"StartIsGoal", {"...", ".S.", "..."}, 1},
    {"OpenRow", {"S..G"}, 4},
    {"OpenRowBackwards", {"G..S"}, 4},
    {"OpenSquare", {"S.", ".G"}, 3},
    {"AroundAWall", {"S#G", ".#.", "..."}, 7},
    // The goal in the far corner: the last row and the last column are in range.
    {"FarCorner", {"S..", "...", "..G"}, 5},
    {"Maze", {"S.#...", "#.#.#.", "#...#G"}, 12},
    {"GoalWalledIn", {"S.#.", "..#G", "..#."}, 0},
    {"GoalEnclosed", {"S...", "..#.", ".#G#", "..#."}, 0},
    {"StartEnclosed", {".#..", "#S#.", ".#.G"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Grids, PathFinderTest, ::testing::ValuesIn(kGrids),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

class GridManagerTest : public DevtoolsTest {};

TEST_F(GridManagerTest, MapsPositionsToCellsWithTheFarEdgesInside) {
    engine::GameObject* holder = engine::GameObject::Create("Grid");
    auto* grid = holder->AddComponent<GridManager>();
    grid->NumOfRows = 3;
    grid->NumOfColumns = 4;
    grid->GridCellSize = 2.0f;
    grid->BuildGrid();

    struct Case {
        engine::Vector3 position;
        int index;
    };
    // Four columns and three rows of size 2 cover x from 0 to 8 and z from 0 to 6. The point (7.9,
    // 5.9) lies in column 3 and row 2, so its index is 2 * 4 + 3 = 11. A position on the far edge
    // belongs to the last cell, and one beyond it gives -1.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0},      {{1.9f, 5.0f, 0.1f}, 0},  // y is ignored
        {{2.0f, 0.0f, 0.0f}, 1},      {{0.0f, 0.0f, 2.0f}, 4},
        {{7.9f, 0.0f, 5.9f}, 11},     {{8.0f, 0.0f, 6.0f}, 11},  // the far corner itself
        {{8.0f, 0.0f, 0.0f}, 3},      {{0.0f, 0.0f, 6.0f}, 8},
        {{-0.1f, 0.0f, 0.0f}, -1},    {{8.1f, 0.0f, 0.0f}, -1}, {{0.0f, 0.0f, 6.1f}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->GetGridIndex(c.position), c.index) << c.position.x << "," << c.position.z;
    }
    // Index 6 is row 1, column 2, so the centre is x = 2.5 * 2 = 5 and z = 1.5 * 2 = 3.
    EXPECT_EQ(grid->GetGridCellCenter(6), engine::Vector3(5.0f, 0.0f, 3.0f));
    EXPECT_EQ(grid->Nodes().size(), 12u);
}

TEST_F(GridManagerTest, ObstacleOnTheFarEdgeMarksTheLastCell) {
    engine::GameObject* obstacle = engine::GameObject::Create("Rock");
    obstacle->SetTag("Obstacle");
    // With three cells of the default size 1 this is the far corner. Plain division would give row
    // and column 3, one past the end, so the position has to be drawn back to cell (2, 2).
    obstacle->transform()->SetPosition({3.0f, 0.0f, 3.0f});
    auto* grid = engine::GameObject::Create("Grid")->AddComponent<GridManager>();
    grid->NumOfRows = 3;
    grid->NumOfColumns = 3;
    grid->BuildGrid();
    EXPECT_TRUE(grid->Node(2, 2)->IsObstacle);
    EXPECT_FALSE(grid->Node(2, 1)->IsObstacle);
}

TEST_F(GridManagerTest, SearchesAgainWithoutStaleLinks) {
    auto* grid = engine::GameObject::Create("Grid")->AddComponent<GridManager>();
    grid->NumOfRows = 1;
    grid->NumOfColumns = 4;
    grid->BuildGrid();
    // Grid nodes as start and goal, the second search starting where the first one ended.
    const auto first = AStar::FindPath(grid->Node(0, 0), grid->Node(0, 3));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 4u);
    // Both searches use the grid's own nodes. A link left on node 3 by the first search would
    // carry this path past its start, so exactly two cells are expected.
    const auto second = AStar::FindPath(grid->Node(0, 3), grid->Node(0, 2));
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->size(), 2u);
    EXPECT_EQ(second->front(), grid->Node(0, 3));
    EXPECT_EQ(second->back(), grid->Node(0, 2));
}

TEST_F(GridManagerTest, SampleFollowsItsTaggedObjects) {
    engine::GameObject* start = engine::GameObject::Create("StartCube");
    start->SetTag("Start");
    start->transform()->SetPosition({0.5f, 0.0f, 0.5f});
    engine::GameObject* end = engine::GameObject::Create("EndCube");
    end->SetTag("End");
    end->transform()->SetPosition({2.5f, 0.0f, 0.5f});
    auto* grid = engine::GameObject::Create("Grid")->AddComponent<GridManager>();
    grid->NumOfRows = 3;
    grid->NumOfColumns = 3;
    grid->BuildGrid();
    auto* sample = engine::GameObject::Create("Sample")->AddComponent<TestAStar>();
    // The first frame makes the sample search at once: from x 0.5 to x 2.5 in the same row is
    // three cells.
    Step();
    EXPECT_EQ(sample->PathArray.size(), 3u);

    end->transform()->SetPosition({2.5f, 0.0f, 2.5f});
    // Four frames of 0.2 s add up to 0.8 s, which is still short of the interval, so the path to
    // the old end position stays. The 0.25 s below brings the total to 1.05 s and triggers the new
    // search.
    for (int i = 0; i < 4; ++i) {
        Advance(0.2);
        Step();
    }
    EXPECT_EQ(sample->PathArray.size(), 3u) << "searches again only after the interval";
    Advance(0.25);
    Step();
    // The end now lies two columns and two rows away, four moves and so five cells.
    EXPECT_EQ(sample->PathArray.size(), 5u);
}

}  // namespace
