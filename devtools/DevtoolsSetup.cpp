/*
 * Ties each developer tool's component type to a text name in the engine's ComponentRegistry, so
 * data can refer to the type by that name. The work is one straight run of registrations, with no
 * state held here and no condition on any entry.
 */
#include "devtools/DevtoolsSetup.h"

#include "devtools/fontcheck/CheckMissingWord.h"
#include "devtools/fontcheck/SaveMissingWord.h"
#include "devtools/gm/GMPanel.h"
#include "devtools/inputlock/UIEventLockManager.h"
#include "devtools/pathfinding/GridManager.h"
#include "devtools/pathfinding/TestAStar.h"
#include "devtools/samples/SamplePanels.h"
#include "devtools/samples/TestReactive.h"
#include "devtools/samples/UITestReactive.h"
#include "devtools/testbehaviours/EventGet.h"
#include "devtools/testbehaviours/PostProcessing.h"
#include "devtools/testbehaviours/SceneMarkers.h"
#include "devtools/testbehaviours/TestAll.h"
#include "devtools/testbehaviours/TestFly.h"
#include "engine/core/data/ComponentRegistry.h"

void DevtoolsSetup::RegisterComponents() {
    using engine::ComponentRegistry;
    // The type and the text are given separately, so renaming a class leaves its registered name
    // as it was. Scenes and templates go by the text; changing it means changing the data that
    // uses it too. A new tool needs its own line here as well as a visible declaration of its
    // type.
    ComponentRegistry::Register<GridManager>("GridManager");
    ComponentRegistry::Register<TestAStar>("TestAStar");
    ComponentRegistry::Register<UIEventLockManager>("UIEventLockManager");
    ComponentRegistry::Register<CheckMissingWord>("CheckMissingWord");
    ComponentRegistry::Register<SaveMissingWord>("SaveMissingWord");
    ComponentRegistry::Register<TestFly>("TestFly");
    ComponentRegistry::Register<TestAll>("TestAll");
    ComponentRegistry::Register<PostProcessing>("PostProcessing");
    ComponentRegistry::Register<FPSCounter>("FPSCounter");
    ComponentRegistry::Register<EventGet>("EventGet");
    ComponentRegistry::Register<TestFindReferencer>("TestFindReferencer");
    ComponentRegistry::Register<GetTestFindReferencer>("GetTestFindReferencer");
    ComponentRegistry::Register<CallPool>("CallPool");
    ComponentRegistry::Register<TestReactive>("TestReactive");
    ComponentRegistry::Register<UITestReactive>("UITestReactive");
    ComponentRegistry::Register<UIMenuPanel>("UIMenuPanel");
    ComponentRegistry::Register<UISectionPanel>("UISectionPanel");
    ComponentRegistry::Register<UIGamePanel>("UIGamePanel");
    ComponentRegistry::Register<UISettingPanel>("UISettingPanel");
    // The name comes from the panel's own constant, so unlike the literals above it follows any
    // change made there.
    ComponentRegistry::Register<GMPanel>(std::string(GMPanel::NAME));
}
