#pragma once
// What the house opens on a screen whose data record lives in that screen's
// own folder: the detail of the unread system mails. Installed at start-up
// beside the mail screens; until it is set the house opens the mail list.
#include <functional>
#include <vector>

#include "core/records/SystemMail.h"

struct HouseHooks {
    // MailDetailPanel on Level1 showing the first of the unread system mails
    // (no visitor letter), with the whole unread list to page through.
    static inline std::function<void(const SystemMailDetail& first, const std::vector<SystemMailDetail>& unread)>
        openSystemMailDetail;

    static void Reset() { openSystemMailDetail = nullptr; }
};
