#pragma once
// Properties of components that clips may drive, by component type name and
// property name ("CanvasGroup", "alpha"). The transform's own properties are
// built in; other layers register theirs at start-up:
//   engine::AnimatedProperties::Register("CanvasGroup", "alpha",
//       [](engine::Component& c, float v) { static_cast<CanvasGroup&>(c).SetAlpha(v); });
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;

class AnimatedProperties {
public:
    using Setter = std::function<void(Component&, float)>;

    // Registering a pair again replaces its setter.
    static void Register(std::string component, std::string property, Setter setter);
    // Null when nothing is registered for the pair.
    static const Setter* Find(std::string_view component, std::string_view property);
};

}  // namespace engine
