#pragma once
// Who signed in, as the host application hears it once the sign-in passed
// the rules: written as indented JSON for its "logined" call. It names the
// player and carries no code, token or password, so it may be logged.
#include <string>

#include "engine/json/Record.h"

struct LoginReport {
    int uid = 0;
    std::string username;
    int had_data = 0;
    std::string openid;
};
ENGINE_JSON_RECORD(LoginReport, uid, username, had_data, openid)
