#include "PreviewOptions.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace {

bool ParseInt(std::string_view text, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) && width > 0 && height > 0 &&
           width <= 8192 && height <= 8192;
}

}  // namespace

std::string PreviewOptions::Usage() {
    return "usage: ui-preview <template path> [--root DIR] [--size WxH] [--screenshot FILE.png [--frames N]]\n"
           "  <template path>   a UI template under the resource root, e.g. UI/MessageBox\n"
           "  --root DIR        the resource root (default: ./assets when it exists, else the current folder)\n"
           "  --size WxH        the window's size in pixels (default 375x667)\n"
           "  --screenshot FILE draws N frames (default 2), writes them as a PNG and exits;\n"
           "                    without a display the window is drawn offscreen\n";
}

std::optional<PreviewOptions> PreviewOptions::Parse(int argc, const char* const* argv, std::string& error) {
    PreviewOptions options;
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (arg == "--root") {
            if (!value(text)) return std::nullopt;
            options.root = std::filesystem::path(text);
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            if (!ParseSize(text, options.width, options.height)) {
                error = "--size takes WIDTHxHEIGHT in pixels, such as 375x667, not " + std::string(text);
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            options.screenshot = std::filesystem::path(text);
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            if (!ParseInt(text, options.frames) || options.frames < 1) {
                error = "--frames takes a whole number of at least 1, not " + std::string(text);
                return std::nullopt;
            }
            framesGiven = true;
        } else if (arg == "-h" || arg == "--help") {
            error = "";
            return std::nullopt;
        } else if (arg.starts_with("--")) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else if (options.templatePath.empty()) {
            options.templatePath = std::string(arg);
        } else {
            error = "only one template can be shown; " + std::string(arg) + " is one too many";
            return std::nullopt;
        }
    }
    if (options.templatePath.empty()) {
        error = "no template given";
        return std::nullopt;
    }
    if (options.templatePath.ends_with(".json")) options.templatePath.resize(options.templatePath.size() - 5);
    if (framesGiven && options.screenshot.empty()) {
        error = "--frames only counts with --screenshot";
        return std::nullopt;
    }
    if (options.root.empty()) {
        std::error_code ignored;
        options.root = std::filesystem::is_directory("assets", ignored) ? std::filesystem::path("assets")
                                                                         : std::filesystem::current_path(ignored);
    }
    std::error_code ignored;
    options.root = std::filesystem::absolute(options.root, ignored);
    return options;
}
