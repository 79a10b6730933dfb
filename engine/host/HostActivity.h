#pragma once
// The host application around the game on a phone: the game calls its
// methods by name with zero, one or two arguments, and the host answers some
// calls at once (a number or a yes/no) and others later, by messages to named
// methods of a named object of the game (see HostMessages). On the desktop
// there is no such application; DesktopHost stands in for it and ScriptedHost
// answers from a script in tests.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::host {

using HostArg = std::variant<int, std::string>;
using HostArgs = std::vector<HostArg>;

class HostActivity {
public:
    virtual ~HostActivity() = default;

    // A command; whatever it leads to comes back as messages.
    virtual void Call(std::string_view method, const HostArgs& args) = 0;
    // Queries answered at once; an unknown method answers false or 0.
    virtual bool CallBool(std::string_view method, const HostArgs& args) = 0;
    virtual int CallInt(std::string_view method, const HostArgs& args) = 0;
};

// "login(1)" or "showInToast("...")", for logs and scripts; texts are not
// shown, only their length, since they may carry tokens or reports.
std::string DescribeCall(std::string_view method, const HostArgs& args);

}  // namespace engine::host
