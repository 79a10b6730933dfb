/*
 * Turns the preview tool's command line into checked options and writes its usage text with the
 * templates found on disk. Parse reads the words one by one, then tests the rules that span
 * several options and fills in defaults that depend on others. RootOf and Usage stand apart from
 * Parse, so the help can list templates even for a command line that Parse refused.
 */
#include "PreviewOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>

namespace {

// The whole text must be a number, and out is written only on success. Negative numbers pass, so
// each caller sets its own lower bound.
bool ParseInt(std::string_view text, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Splits at the first small x: "375x667" gives 375 and 667, while "375x667x2" fails on "667x2".
// Each side must lie between 1 and 8192. Width and height may already be changed when the result
// is false, so the caller must not go on with them.
bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) && width > 0 && height > 0 &&
           width <= 8192 && height <= 8192;
}

bool ParseLanguage(std::string_view text, int& language) {
    std::string lower(text);
    // Case and the choice of dash or underscore do not matter: "zh_HK" becomes "zh-hk" and selects
    // 2. The character is taken as unsigned because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c == '_' ? '-' : std::tolower(c)); });
    if (lower == "en") {
        language = 0;
    } else if (lower == "zh-cn") {
        language = 1;
    } else if (lower == "zh-hk") {
        language = 2;
    } else {
        return false;
    }
    return true;
}

// Both choices depend on the folder the tool is started from. A failed look at "assets" counts as
// its absence.
std::filesystem::path DefaultRoot() {
    std::error_code ignored;
    return std::filesystem::is_directory("assets", ignored) ? std::filesystem::path("assets")
                                                             : std::filesystem::current_path(ignored);
}

}  // namespace

// Names each template the way it is typed on the command line: UI/MessageBox.json under the root
// becomes "UI/MessageBox". A root that is missing or cannot be opened gives an empty list.
std::vector<std::string> PreviewOptions::Templates(const std::filesystem::path& root) {
    std::vector<std::string> found;
    std::error_code error;
    // The error code forms end the walk at the first folder that fails instead of throwing, and
    // what was found up to then is kept.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Worked out from the text of the paths alone, which is enough because the iterator's
        // paths all begin with root.
        const std::filesystem::path relative = it->path().lexically_relative(root);
        // Templates are the UI folder's files and the root's own (the UI root);
        // the data, pictures and sounds beside them are not.
        const bool inUi = relative.begin() != relative.end() && *relative.begin() == "UI";
        // A file directly in the root has a relative path of one part and so no parent.
        const bool atTop = !relative.has_parent_path();
        if (it->is_regular_file() && relative.extension() == ".json" && (inUi || atTop)) {
            found.push_back((relative.parent_path() / relative.stem()).generic_string());
        }
    }
    // The order of a directory walk is unspecified; sorting keeps the usage text the same from run
    // to run.
    std::sort(found.begin(), found.end());
    return found;
}

// Walks the root on each call, so the list shows the files as they are now.
std::string PreviewOptions::Usage(const std::filesystem::path& root) {
    std::string usage =
        "usage: ui-preview <template path> [options]\n"
        "  <template path>   a UI template under the resource root, e.g. UI/MessageBox\n"
        "  --root DIR        the resource root (default: ./assets when it exists, else the current folder)\n"
        "  --data DIR        the packed tables that texts by id come from (default: the build's data folder)\n"
        "  --language L      en (default), zh-CN or zh-HK: the language of texts by id\n"
        "  --text-doc ID     open UI/MessageBox, UI/MessageTips or UI/ServerLoadingPanel the way the game\n"
        "                    does, showing text ID of the text table\n"
        "  --title-doc ID    with --text-doc on UI/MessageBox: the box's title, text ID\n"
        "  --size WxH        the window's size in pixels (default 375x667)\n"
        "  --screenshot FILE draws N frames (default 2, 12 with --text-doc so the panel has faded in),\n"
        "                    writes them as a PNG (folders made as needed) and exits; without a display\n"
        "                    the window is drawn offscreen\n"
        "  --frames N        the number of frames drawn before the screenshot\n"
        "  -h, --help        this text\n"
        "example:\n"
        "  ui-preview UI/MessageBox --root assets --text-doc 1203 --title-doc 1202 --language zh-HK \\\n"
        "             --screenshot build/ui-preview/MessageBox.png\n";
    const std::vector<std::string> templates = Templates(root);
    usage += "templates under " + root.string() + ":";
    if (templates.empty()) usage += " none";
    usage += "\n";
    for (const std::string& name : templates) usage += "  " + name + "\n";
    return usage;
}

// Looks for --root alone and judges no other word. A --root at the very end has no value, and the
// loop stops short of it, so the default is used.
std::filesystem::path PreviewOptions::RootOf(int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--root") return argv[i + 1];
    }
    return DefaultRoot();
}

// Returns nothing in two cases that the caller tells apart by error: empty text means help was
// asked for, any other text is what was wrong.
std::optional<PreviewOptions> PreviewOptions::Parse(int argc, const char* const* argv, std::string& error) {
    PreviewOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again as a template or an option. arg still names the option afterwards, which the
        // error texts rely on.
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Zero is a valid text id. Negative ones are refused because the checks after the loop
        // read a negative id as "not given".
        const auto docId = [&](int& out) {
            std::string_view text;
            if (!value(text)) return false;
            if (!ParseInt(text, out) || out < 0) {
                error = std::string(arg) + " takes a text id, a whole number of at least 0, not " + std::string(text);
                return false;
            }
            return true;
        };
        std::string_view text;
        if (arg == "--root") {
            if (!value(text)) return std::nullopt;
            options.root = std::filesystem::path(text);
        } else if (arg == "--data") {
            if (!value(text)) return std::nullopt;
            options.data = std::filesystem::path(text);
        } else if (arg == "--language") {
            if (!value(text)) return std::nullopt;
            if (!ParseLanguage(text, options.language)) {
                error = "--language takes en, zh-CN or zh-HK, not " + std::string(text);
                return std::nullopt;
            }
        } else if (arg == "--text-doc") {
            if (!docId(options.textDoc)) return std::nullopt;
        } else if (arg == "--title-doc") {
            if (!docId(options.titleDoc)) return std::nullopt;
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
            // Remembered apart from the number, since a typed value can equal the default.
            options.framesGiven = true;
        } else if (arg == "-h" || arg == "--help") {
            // Cleared to mark this as a request for help and not a failure.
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
    // Lets a file name stand for the template: "UI/MessageBox.json" loses its last 5 characters
    // and becomes "UI/MessageBox", the form that Templates lists.
    if (options.templatePath.ends_with(".json")) options.templatePath.resize(options.templatePath.size() - 5);
    // These pairs are tested after the loop so that the order of the options does not matter:
    // --frames may come before --screenshot.
    if (options.framesGiven && options.screenshot.empty()) {
        error = "--frames only counts with --screenshot";
        return std::nullopt;
    }
    if (options.titleDoc >= 0 && options.textDoc < 0) {
        error = "--title-doc only counts with --text-doc";
        return std::nullopt;
    }
    // Only the default is raised for a panel that fades in; "--frames 2" with --text-doc still
    // draws 2.
    if (!options.framesGiven && options.textDoc >= 0) options.frames = 12;
    if (options.root.empty()) options.root = DefaultRoot();
    std::error_code ignored;
    // Made absolute so that the root keeps its meaning if the current folder changes later.
    options.root = std::filesystem::absolute(options.root, ignored);
    return options;
}
