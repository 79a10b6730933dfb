/*
 * Finds objects by tag by walking the current application's game objects; without an application
 * the result is empty or null. The pointers returned carry no ownership.
 */
#include "devtools/pathfinding/TaggedObjects.h"

#include "engine/core/app/Application.h"

std::vector<engine::GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<engine::GameObject*> found;
    engine::Application* application = engine::Application::TryCurrent();
    if (!application) return found;
    application->ForEachGameObject([&](engine::GameObject& object) {
        if (object.CompareTag(tag)) found.push_back(&object);
        // Returning true keeps the walk going; FindWithTag returns false to stop at its first
        // match.
        return true;
    });
    return found;
}

engine::GameObject* FindWithTag(std::string_view tag) {
    engine::GameObject* found = nullptr;
    if (engine::Application* application = engine::Application::TryCurrent()) {
        application->ForEachGameObject([&](engine::GameObject& object) {
            if (!object.CompareTag(tag)) return true;
            found = &object;
            return false;
        });
    }
    return found;
}
