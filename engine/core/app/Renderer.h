#pragma once
// The last step of every frame. The headless renderer draws nothing and only
// counts frames; the window renderer of the UI layer draws through the same
// interface.
#include <cstdint>

namespace engine {

class Application;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(Application& application) = 0;
};

class HeadlessRenderer final : public Renderer {
public:
    void Render(Application& application) override {
        (void)application;
        ++frames_;
    }
    std::uint64_t frames() const { return frames_; }

private:
    std::uint64_t frames_ = 0;
};

}  // namespace engine
