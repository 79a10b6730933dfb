/*
 * Fills the component registry with pairs of a C++ type and the string that templates use for it.
 * The engine's UI components go in first, then the framework's own, and the localisation group
 * last through its own function.
 */
#include "framework/FrameworkSetup.h"

#include "engine/core/data/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "framework/guide/GuideCtrl.h"
#include "framework/layer/CanvasAdapt.h"
#include "framework/layer/KLayerLogic.h"
#include "framework/localisation/LocalisationComponents.h"
#include "framework/manager/KUIManager.h"
#include "framework/message/MessageBox.h"
#include "framework/message/MessageBoxNormal.h"
#include "framework/message/MessageTips.h"
#include "framework/message/MessageTipsItem.h"
#include "framework/widgets/ItemDataView.h"
#include "framework/widgets/KUIEventListener.h"
#include "framework/widgets/TableBtn.h"
#include "framework/widgets/TableGroup.h"
#include "framework/widgets/TableView.h"

void FrameworkSetup::RegisterComponents() {
    engine::RegisterUiComponents();
    using engine::ComponentRegistry;
    // The string is independent of the template argument: renaming a class leaves templates
    // working as long as its string stays, while changing the string breaks the templates that use
    // it. A new component needs its own line here before a template can name it.
    ComponentRegistry::Register<KUIManager>("KUIManager");
    ComponentRegistry::Register<KLayerLogic>("KLayerLogic");
    ComponentRegistry::Register<CanvasAdapt>("CanvasAdapt");
    ComponentRegistry::Register<TableGroup>("TableGroup");
    ComponentRegistry::Register<TableBtn>("TableBtn");
    ComponentRegistry::Register<TableView>("TableView");
    ComponentRegistry::Register<ItemDataView>("ItemDataView");
    ComponentRegistry::Register<MultiDataItem>("MultiDataItem");
    ComponentRegistry::Register<KUIEventListener>("KUIEventListener");
    ComponentRegistry::Register<MessageBox>("MessageBox");
    ComponentRegistry::Register<MessageBoxNormal>("MessageBoxNormal");
    ComponentRegistry::Register<MessageBoxInputField>("MessageBoxInputField");
    ComponentRegistry::Register<MessageBoxReward>("MessageBoxReward");
    ComponentRegistry::Register<MessageTips>("MessageTips");
    ComponentRegistry::Register<MessageTipsItem>("MessageTipsItem");
    ComponentRegistry::Register<GuideCtrl>("GuideCtrl");
    // The circle and rectangle guides have their own names beside GuideCtrl, so a template picks
    // the shape by component name.
    ComponentRegistry::Register<CircleGuideCtrl>("CircleGuideCtrl");
    ComponentRegistry::Register<RectGuideCtrl>("RectGuideCtrl");
    RegisterLocalisationComponents();
}
