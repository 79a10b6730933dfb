/*
 * Turns a sign-in request into a signed identity token. The body is checked in stages (provider
 * configured, JSON object, field types, kind) before the triple goes to IdentityTokens::Issue,
 * which applies the limits on name and password. Failures share one answer shape, result 1 with a
 * msg, and differ in the HTTP status: 503 when there is no secret, 400 when the request is at
 * fault.
 */
#include "server/identity/IdentityRoute.h"

#include <nlohmann/json.hpp>

#include "engine/base/LogSink.h"

namespace server::identity {

namespace {

HttpOutcome Refuse(int status, std::string_view reason) {
    nlohmann::ordered_json answer;
    answer["result"] = 1;
    answer["msg"] = reason;
    return {status, answer.dump(), "application/json"};
}

}  // namespace

HttpOutcome IssueIdentityToken(const IdentityTokens& tokens, std::string_view body) {
    if (!tokens.IsConfigured()) return Refuse(503, "the identity provider has no secret");
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, so it
    // can be answered with 400.
    const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) return Refuse(400, "not a JSON object");
    const auto kind = request.find("logintype");
    const auto name = request.find("name");
    const auto password = request.find("password");
    if (kind == request.end() || !kind->is_number_integer() || name == request.end() || !name->is_string() ||
        password == request.end() || !password->is_string()) {
        return Refuse(400, "needs an integer logintype and a text name and password");
    }
    const std::int64_t kindValue = kind->get<std::int64_t>();
    // The range is checked on the 64-bit value before the cast: 4294967299 would otherwise narrow
    // to 3 and pass as a valid kind.
    if (kindValue < 0 || kindValue > 1000 || !IdentityTokens::IsTokenKind(static_cast<int>(kindValue))) {
        return Refuse(400, "not a social or channel sign-in kind");
    }
    const std::string nameText = name->get<std::string>();
    const std::optional<std::string> token =
        tokens.Issue(static_cast<int>(kindValue), nameText, password->get<std::string>());
    if (!token) return Refuse(400, "name or password not accepted");
    engine::LogSink::Write(engine::LogSeverity::Info,
                           "[server] identity token issued for sign-in kind " + std::to_string(kindValue));
    nlohmann::ordered_json answer;
    answer["result"] = 0;
    answer["token"] = *token;
    answer["nick_name"] = nameText;
    return {200, answer.dump(), "application/json"};
}

}  // namespace server::identity
