#pragma once
// Puts a template on screen the way the game's panels stand: under a canvas
// seen by an orthographic UI camera and scaled to 750 units wide. A template
// that brings its own canvas (a whole UI root) stands on its own.
#include <string>

namespace engine {
class Application;
class GameObject;
}  // namespace engine

class PreviewCanvas {
public:
    // The shown object; null, with the reason in error, when the template cannot be loaded.
    static engine::GameObject* Show(engine::Application& app, const std::string& templatePath, std::string& error);
};
