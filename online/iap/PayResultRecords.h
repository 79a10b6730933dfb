/*
 * Declares the shapes into which the JSON results of Alipay and MyCard are read. The member names
 * serve as the JSON keys, so renaming one changes what is read.
 */
#pragma once
// The host's payment result texts; only the out_trade_no of Alipay's and
// returnCode, returnMsg, payResult and facTradeSeq of MyCard's are read.
#include <string>

#include "engine/json/Record.h"

struct alipayOrderResultData {
    std::string code;
    std::string msg;
    std::string app_id;
    std::string out_trade_no;
    std::string trade_no;
    std::string total_amount;
    std::string seller_id;
    std::string charset;
    std::string timestamp;
};
// The serializer knows only the members listed here; a new field has to be added to the struct and
// to this list.
ENGINE_JSON_RECORD(alipayOrderResultData, code, msg, app_id, out_trade_no, trade_no, total_amount, seller_id, charset,
                   timestamp)

struct alipayResult {
    // The order's data sits one level down, beside the signature, so the id to query is reached
    // through this member.
    alipayOrderResultData alipay_trade_app_pay_response;
    std::string sign;
    std::string sign_type;
};
ENGINE_JSON_RECORD(alipayResult, alipay_trade_app_pay_response, sign, sign_type)

struct myCardPayResult {
    std::string returnCode;
    std::string returnMsg;
    std::string payResult;
    std::string facTradeSeq;
    std::string paymentType;
    std::string amount;
    std::string currency;
    std::string myCardTradeNo;
    std::string myCardType;
    std::string promoCode;
    std::string serialId;
};
ENGINE_JSON_RECORD(myCardPayResult, returnCode, returnMsg, payResult, facTradeSeq, paymentType, amount, currency,
                   myCardTradeNo, myCardType, promoCode, serialId)
