/*
 * Logs an error for a message this panel receives, handling none.
 */
#include "core/game/LoginPanel.h"

#include "framework/log/Log.h"

void LoginPanel::ProcessMsg(int eventId, const engine::Payload& param) {
    (void)param;
    Log::E("LoginPanel::ProcessMsg is not implemented (message {0})", eventId);
}
