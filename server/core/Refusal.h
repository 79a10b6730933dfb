#pragma once
// Result codes of the game protocol and the shape of a refused request.
#include <nlohmann/json.hpp>

#include <string_view>

namespace server {

enum ReturnCode : int {
    RET_SUCC = 0,
    RET_FAIL = 1,
    RET_INVALID_PASS = 6,
    RET_LOGIN_FAIL = 7,
    RET_LOGIN_NEET_REAUTH = 13,
    RET_DB_ERROR = 999,
};

// Carries the code under both "result" and "errcode", so that it fails every
// endpoint's success test, with a short reason for the client's log.
inline nlohmann::ordered_json Refusal(int code, std::string_view reason) {
    nlohmann::ordered_json answer;
    answer["result"] = code;
    answer["errcode"] = code;
    answer["msg"] = reason;
    return answer;
}

}  // namespace server
