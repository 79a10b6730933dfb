#pragma once
// Shared by the animation assets read from JSON resources (controllers,
// timelines, clips): the name a resource path gives, and the parse-and-load
// steps whose failures are logged the same way for every kind of asset.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/Resources.h"
#include "engine/json/JsonValue.h"

namespace engine::anim_assets {

// "Anim/Hero/Idle" names the asset "Idle".
inline std::string BareName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Parses text as JSON and builds the asset with T::FromJson(json, source);
// a text that is not JSON is logged as "<kind> <source>: <error>".
template <class T>
std::shared_ptr<const T> Parse(std::string_view text, const std::string& source, std::string_view kind) {
    std::string error;
    std::optional<nlohmann::json> parsed = json::ParseUnordered(text, &error);
    if (!parsed) {
        LogSink::Write(LogSeverity::Error, std::string(kind) + " " + source + ": " + error);
        return nullptr;
    }
    return T::FromJson(*parsed, source);
}

// The asset at a resource path of the current application, through T::Parse.
template <class T>
std::shared_ptr<const T> Load(std::string_view resourcePath) {
    Application* application = Application::TryCurrent();
    if (!application) return nullptr;
    std::optional<std::string> text = application->resources().LoadText(resourcePath);
    if (!text) return nullptr;
    return T::Parse(*text, std::string(resourcePath));
}

}  // namespace engine::anim_assets
