#pragma once
// The game server's result codes. Handlers compare the numbers an answer
// carries with these; what a code means inside one answer is that
// endpoint's business.
enum ReturnCode : int {
    RET_SUCC = 0,
    RET_FAIL = 1,
    RET_REGED = 2,
    RET_REG_FAIL = 3,
    RET_LOGOUT = 4,
    RET_IMEI_OVERFLOW = 5,
    RET_INVALID_PASS = 6,
    RET_LOGIN_FAIL = 7,
    RET_IAP_ITEM_NOT_EXISTS = 8,
    RET_USER_NOT_EXISTS = 9,
    RET_IAP_FAIL = 10,
    RET_IAP_FAKE_RECEIPT = 11,
    RET_LOGIN_REJECT = 12,
    RET_LOGIN_NEET_REAUTH = 13,
    RET_CODE_USED = 101,
    RET_CODE_ERROR = 102,
    RET_NET_ERROR = 998,
    RET_DB_ERROR = 999,
};
