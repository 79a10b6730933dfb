#pragma once
// The host's sign-in result carries codes and tokens: logs show its kind,
// which keys it has and how long each text is, never the texts.
#include <string>

// e.g. "{logintype: 1, openid: <105 bytes>, code: <105 bytes>, nick_name: <4 bytes>}";
// "<not JSON, N bytes>" for anything else.
std::string DescribeLoginResult(const std::string& result);
