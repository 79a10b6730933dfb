#pragma once
// A host for headless tests: it records every call, answers queries from a
// table and runs the reaction a test scripted for a method (usually sending
// the host's messages back, as a phone host would).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/host/HostActivity.h"

namespace engine::host {

struct RecordedCall {
    std::string method;
    HostArgs args;
};

class ScriptedHost : public HostActivity {
public:
    using Reaction = std::function<void(const HostArgs& args)>;

    void Call(std::string_view method, const HostArgs& args) override;
    bool CallBool(std::string_view method, const HostArgs& args) override;
    int CallInt(std::string_view method, const HostArgs& args) override;

    void Answer(const std::string& method, bool value) { bools_[method] = value; }
    void Answer(const std::string& method, int value) { ints_[method] = value; }
    void OnCall(const std::string& method, Reaction reaction) { reactions_[method] = std::move(reaction); }

    // A message to the game's bridge object, delivered at the next frame.
    static void Send(const std::string& method, const std::string& argument = {});

    const std::vector<RecordedCall>& Calls() const { return calls_; }
    std::vector<RecordedCall> CallsOf(const std::string& method) const;
    void ClearCalls() { calls_.clear(); }

private:
    void Record(std::string_view method, const HostArgs& args);

    std::vector<RecordedCall> calls_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Reaction, std::less<>> reactions_;
};

}  // namespace engine::host
