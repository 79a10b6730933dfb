/*
 * Renders a host call as one line of text, with string arguments masked by their byte length.
 */
#include "engine/host/HostActivity.h"

namespace engine::host {

std::string DescribeCall(std::string_view method, const HostArgs& args) {
    std::string text(method);
    text += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        if (const int* number = std::get_if<int>(&args[i])) {
            text += std::to_string(*number);
        } else {
            // Arguments 1 and "abc" come out as "(1, <text of 3 bytes>)" after the method's name.
            text += "<text of " + std::to_string(std::get<std::string>(args[i]).size()) + " bytes>";
        }
    }
    return text + ")";
}

}  // namespace engine::host
