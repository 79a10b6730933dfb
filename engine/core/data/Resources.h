#pragma once
// Resources by path under one root folder, named without their extension:
// "UI/MessageBox" finds "UI/MessageBox.json". Templates are built once and
// kept (as templates, in no scene) until the application ends or the cache
// is cleared.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Resources {
public:
    explicit Resources(std::filesystem::path root = {});
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    // A further folder searched after the root (and the folders added
    // before it), for what the build generates: the place scenes.
    void AddRoot(std::filesystem::path root);

    // The file for a resource path: tried as given, then with ".json", ".txt"
    // and ".bytes". Paths that are absolute or climb out of the root find nothing.
    std::optional<std::filesystem::path> Locate(std::string_view resourcePath) const;
    // Null-free: nothing (and an error line) when missing or unreadable.
    std::optional<std::string> LoadText(std::string_view resourcePath) const;
    // The template at the path, built on first use; null when missing or malformed.
    GameObject* LoadTemplate(std::string_view resourcePath);
    // Builds a template from JSON text and keeps it under the path, as if a
    // file held it (tests). Null when malformed.
    GameObject* AddTemplate(std::string resourcePath, std::string_view jsonText);
    void ClearTemplates();

    // The current application's resources.
    static Resources& Current();

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> extraRoots_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
    std::set<std::string, std::less<>> loading_;
};

}  // namespace engine
