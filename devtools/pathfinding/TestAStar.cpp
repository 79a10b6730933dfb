/*
 * Repeats a path search between two tagged objects on a timer. Start looks the objects up once,
 * and FindPath reads their current positions each time, leaving PathArray empty when an object,
 * the grid or a route is lacking.
 */
#include "devtools/pathfinding/TestAStar.h"

#include "devtools/pathfinding/GridManager.h"
#include "devtools/pathfinding/TaggedObjects.h"
#include "engine/core/app/Time.h"

void TestAStar::Start() {
    mObjStartCube = FindWithTag("Start");
    mObjEndCube = FindWithTag("End");
    PathArray.clear();
    FindPath();
}

void TestAStar::Update() {
    mElapsedTime += engine::Time::DeltaTime();
    if (mElapsedTime >= mIntervalTime) {
        mElapsedTime = 0.0f;
        FindPath();
    }
}

void TestAStar::FindPath() {
    GridManager* grid = GridManager::Instance();
    const engine::GameObject* startObject = mObjStartCube.Get();
    const engine::GameObject* endObject = mObjEndCube.Get();
    if (!grid || !startObject || !endObject) {
        PathArray.clear();
        return;
    }
    mStartPos = startObject->transform()->position();
    mEndPos = endObject->transform()->position();
    const int startIndex = grid->GetGridIndex(mStartPos);
    const int goalIndex = grid->GetGridIndex(mEndPos);
    if (startIndex < 0 || goalIndex < 0) {
        PathArray.clear();
        return;
    }
    // The search ends on equal positions, so both ends are moved to cell centres: with cell size
    // 1, (3.2, 0, 2.9) becomes (3.5, 0, 2.5).
    StartNode = std::make_shared<AStarNode>(grid->GetGridCellCenter(startIndex));
    GoalNode = std::make_shared<AStarNode>(grid->GetGridCellCenter(goalIndex));
    auto path = AStar::FindPath(StartNode, GoalNode);
    PathArray = path ? std::move(*path) : AStar::Path{};
}
