/*
 * Makes the UI manager the one through which elements register handlers.
 */
#include "framework/panel/UIElement.h"

#include "framework/manager/KUIManager.h"

KMgrBehaviour* UIElement::SetupMgr() { return KUIManager::Instance(); }
