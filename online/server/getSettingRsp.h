#pragma once
// The server's switches ("1" means on).
#include <string>

#include "engine/json/Record.h"

struct getSettingRsp {
    std::string encypt;
    std::string in_review;
    std::string server_status;    // "1" while the server is open
    std::string maintain_notice;  // shown while it is closed
    std::string old_ver;          // "0" when this client's version is current
    std::string invite_test;
    std::string iap;
    std::string iap_ios;
    std::string iap_android;
    std::string openseason2;
};
ENGINE_JSON_RECORD(getSettingRsp, encypt, in_review, server_status, maintain_notice, old_ver, invite_test, iap,
                   iap_ios, iap_android, openseason2)
