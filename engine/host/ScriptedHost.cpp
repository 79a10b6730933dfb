/*
 * Stands in for the platform host by logging each call, running a scripted reaction and then
 * answering from a table. The three call kinds all pass through Record first, so the log keeps
 * their overall order.
 */
#include "engine/host/ScriptedHost.h"

#include "engine/host/HostMessages.h"

namespace engine::host {

void ScriptedHost::Record(std::string_view method, const HostArgs& args) {
    calls_.push_back(RecordedCall{std::string(method), args});
    const auto reaction = reactions_.find(method);
    if (reaction != reactions_.end() && reaction->second) {
        // The reaction is copied before it runs, because it may script the same method anew and so
        // replace the function stored in the map.
        const Reaction run = reaction->second;
        run(args);
    }
}

void ScriptedHost::Call(std::string_view method, const HostArgs& args) { Record(method, args); }

bool ScriptedHost::CallBool(std::string_view method, const HostArgs& args) {
    Record(method, args);
    // The table is read after the reaction has run, so a reaction can still set the answer to the
    // very call that triggered it. A method without an entry answers false.
    const auto found = bools_.find(method);
    return found != bools_.end() && found->second;
}

int ScriptedHost::CallInt(std::string_view method, const HostArgs& args) {
    Record(method, args);
    const auto found = ints_.find(method);
    return found != ints_.end() ? found->second : 0;
}

void ScriptedHost::Send(const std::string& method, const std::string& argument) {
    HostMessages::Send(HostMessages::kBridgeObject, method, argument);
}

std::vector<RecordedCall> ScriptedHost::CallsOf(const std::string& method) const {
    std::vector<RecordedCall> found;
    for (const RecordedCall& call : calls_) {
        if (call.method == method) found.push_back(call);
    }
    return found;
}

}  // namespace engine::host
