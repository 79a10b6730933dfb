#pragma once
// The path finder's sample: searches from the cell of the object tagged
// "Start" to the cell of the object tagged "End" when it starts and again
// every mIntervalTime seconds, so moving either object moves the path.
#include <vector>

#include "devtools/pathfinding/AStar.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class TestAStar : public engine::Component {
public:
    AStarNodePtr StartNode;
    AStarNodePtr GoalNode;
    AStar::Path PathArray;
    float mElapsedTime = 0.0f;
    float mIntervalTime = 1.0f;

    void FindPath();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 mStartPos;
    engine::Vector3 mEndPos;
    engine::Ref<engine::GameObject> mObjStartCube;
    engine::Ref<engine::GameObject> mObjEndCube;
};
