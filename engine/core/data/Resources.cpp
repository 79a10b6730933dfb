/*
 * Finds resource files under a main root and extra roots, and turns JSON texts into template
 * objects that it owns. LoadTemplate goes from the cache to the file search, then to the builder,
 * and stores the result under the path as given. AddTemplate skips the file and stores a template
 * built from text under the same kind of key, so later loads of that path find it.
 */
#include "engine/core/data/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/TemplateBuilder.h"
#include "engine/core/object/GameObject.h"

namespace engine {
namespace {

// Judges the path by its parts alone, without touching the disk. "a/../b" is refused although it
// would end up inside the root, while a name such as "a..b" passes because only a whole ".." part
// counts.
bool IsContained(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return false;
    }
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources::~Resources() = default;

void Resources::SetRoot(std::filesystem::path root) { root_ = std::move(root); }

void Resources::AddRoot(std::filesystem::path root) {
    if (!root.empty()) extraRoots_.push_back(std::move(root));
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view resourcePath) const {
    const std::filesystem::path relative{std::string(resourcePath)};
    if (!IsContained(relative)) return std::nullopt;
    auto inRoot = [&relative](const std::filesystem::path& root) -> std::optional<std::filesystem::path> {
        if (root.empty()) return std::nullopt;
        // The bare name is tried first, then each extension is appended, not swapped in: "UI/Main"
        // may match "UI/Main.json". All forms are tried in one root before the next, so the main
        // root wins over the extra ones.
        for (const char* extension : {"", ".json", ".txt", ".bytes"}) {
            std::filesystem::path candidate = root / relative;
            candidate += extension;
            // With an error code the check reports failure instead of throwing, and the search
            // goes on.
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) return candidate;
        }
        return std::nullopt;
    };
    if (auto found = inRoot(root_)) return found;
    for (const auto& root : extraRoots_) {
        if (auto found = inRoot(root)) return found;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
    const auto file = Locate(resourcePath);
    if (!file) {
        LogSink::Write(LogSeverity::Error, "Resource not found: " + std::string(resourcePath));
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        LogSink::Write(LogSeverity::Error, "Resource unreadable: " + file->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

GameObject* Resources::LoadTemplate(std::string_view resourcePath) {
    if (auto it = templates_.find(resourcePath); it != templates_.end()) return it->second.get();
    // The builder receives this object, so a nested load of a path still being built would recurse
    // without end. The set of paths in progress stops that.
    if (loading_.count(resourcePath) != 0) {
        LogSink::Write(LogSeverity::Error, "Template refers to itself: " + std::string(resourcePath));
        return nullptr;
    }
    const auto text = LoadText(resourcePath);
    if (!text) return nullptr;
    const std::string key(resourcePath);
    loading_.insert(key);
    std::unique_ptr<GameObject> root = TemplateBuilder::BuildTemplate(std::string_view(*text), key, this);
    loading_.erase(key);
    // Failures are not cached; a later call reads the file again.
    if (!root) return nullptr;
    GameObject* raw = root.get();
    templates_[key] = std::move(root);
    return raw;
}

GameObject* Resources::AddTemplate(std::string resourcePath, std::string_view jsonText) {
    std::unique_ptr<GameObject> root = TemplateBuilder::BuildTemplate(jsonText, resourcePath, this);
    if (!root) return nullptr;
    GameObject* raw = root.get();
    // Replacing an entry destroys the earlier template, so pointers handed out for that path
    // become invalid. ClearTemplates does the same for all of them.
    templates_[std::move(resourcePath)] = std::move(root);
    return raw;
}

void Resources::ClearTemplates() { templates_.clear(); }

Resources& Resources::Current() {
    if (Application* application = Application::TryCurrent()) return application->resources();
    // Shared by all callers while no application is current; templates cached here are separate
    // from an application's own.
    static Resources detached;
    return detached;
}

}  // namespace engine
