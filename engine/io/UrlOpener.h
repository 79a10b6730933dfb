#pragma once
// Opening an address in the desktop's browser. The address is handed to
// xdg-open as one argument of its own, never through a shell, and only when it
// looks like an address ("scheme:rest", no spaces or control characters), so a
// text from elsewhere cannot become a command or an option.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;

    // Logs "OpenURL: <url>" and hands the address to the handler. Returns
    // whether it was handed on; false for a refused address.
    static bool Open(std::string_view url);
    static bool IsAcceptable(std::string_view url);

    // Tests replace the default (xdg-open when a display is there) to see what
    // would be opened. An empty handler restores the default. Returns the old one.
    static Handler SetHandler(Handler handler);
};

}  // namespace engine
