/*
 * Checks and parses an answer once, at construction, so that a handler tests the object and then
 * reads through Fields(), which needs a true test.
 */
#include "online/server/ActionSuccess.h"

#include "engine/json/JsonAccess.h"

ActionSuccess::ActionSuccess(const std::string& text, std::string_view endpoint) : endpoint_(endpoint) {
    if (ServerAnswer::IsEmpty(text)) return;
    // Set up before the parse so that unreadable text is logged too. It refers to text, which must
    // outlive this object.
    log_.emplace(text);
    answer_ = ServerAnswer::Parse(text, endpoint);
    succeeded_ = answer_ && engine::json::GetInt32(*answer_, "result") == 0;
}
