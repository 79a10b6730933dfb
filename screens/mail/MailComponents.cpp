/*
 * Enters the mail screens' two panels, two list cells and attachment slot in the component
 * registry under their class names, which has to happen before they are looked up by name.
 */
#include "screens/mail/MailComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "screens/mail/MailDetailPanel.h"
#include "screens/mail/MailItems.h"
#include "screens/mail/MailPanel.h"

void RegisterMailComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MailPanel>("MailPanel");
    ComponentRegistry::Register<MailDetailPanel>("MailDetailPanel");
    ComponentRegistry::Register<VisitorMailItem>("VisitorMailItem");
    ComponentRegistry::Register<SystemMailItem>("SystemMailItem");
    ComponentRegistry::Register<MailAttItem>("MailAttItem");
}
