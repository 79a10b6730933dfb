/*
 * Ties the name "BindingAccount" in template data to the widget class.
 */
#include "online/binding/BindingSetup.h"

#include "engine/core/data/ComponentRegistry.h"
#include "online/binding/BindingAccount.h"

void RegisterBindingComponents() { engine::ComponentRegistry::Register<BindingAccount>("BindingAccount"); }
