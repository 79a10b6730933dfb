#pragma once
// The "channelAuth" answer as the boot screen reads it. The code, the kind
// and the open id are read for every code; the rest only when they are there
// ("had_data" counts as 1 when absent). Describe names the keys and the
// code, never the texts, so an answer can be logged without its tokens.
#include <optional>
#include <string>

struct SignInAnswer {
    int errcode = 0;
    int logintype = -1;
    std::string openid;
    int uid = 0;
    std::optional<std::string> private_notice;
    std::string nick_name;
    int id_verify_state = 0;
    int game_time_state = 0;
    int had_data = 1;
    int age = 0;
    std::string unlock_time;

    // Nothing when the text is no JSON object or carries no integer "errcode".
    static std::optional<SignInAnswer> Read(const std::string& text);
    // e.g. "{errcode: 0, uid: 12, keys: logintype openid nick_name}".
    static std::string Describe(const std::string& text);
};
