/*
 * Routes the framework's questions about the game through one table of replaceable functions. The
 * setters fill that table, and each query looks up its own entry at call time: an empty entry
 * selects the built-in default, a filled one is called and its result returned unchanged.
 * Installing a hook late therefore takes effect from the next query on.
 */
#include "framework/hooks/FrameworkHooks.h"

#include "framework/log/Log.h"

// The table is built on the first call, so a setter or query may run before main without depending
// on the initialisation order of other files.
FrameworkHooks::Hooks& FrameworkHooks::Installed() {
    static Hooks hooks;
    return hooks;
}

std::string FrameworkHooks::Text(int docId) {
    if (const auto& hook = Installed().text) return hook(docId);
    return std::to_string(docId);
}

// Without a hook for a chosen language this falls back to the current-language text, so the
// language argument is then ignored.
std::string FrameworkHooks::Text(int docId, int language) {
    if (const auto& hook = Installed().textInLanguage) return hook(docId, language);
    return Text(docId);
}

int FrameworkHooks::Language() {
    if (const auto& hook = Installed().language) return hook();
    return 0;
}

std::optional<std::string> FrameworkHooks::IconPicName(int iconId) {
    if (const auto& hook = Installed().iconName) return hook(iconId);
    return std::nullopt;
}

engine::SpritePtr FrameworkHooks::Icon(int iconId) {
    if (const auto& hook = Installed().icon) return hook(iconId);
    return nullptr;
}

bool FrameworkHooks::GameIsDestroying() {
    if (const auto& hook = Installed().isDestroy) return hook();
    return false;
}

void FrameworkHooks::LogTrack(const std::string& text) {
    if (const auto& hook = Installed().logTrack) {
        hook(text);
        return;
    }
    Log::I(text);
}

int FrameworkHooks::GetStateBarHeight() {
    if (const auto& hook = Installed().stateBarHeight) return hook();
    return 0;
}

// Passing an empty function puts that one query back on its default; Reset does so for the whole
// table.
void FrameworkHooks::SetTextById(TextById hook) { Installed().text = std::move(hook); }
void FrameworkHooks::SetTextByIdInLanguage(TextByIdInLanguage hook) { Installed().textInLanguage = std::move(hook); }
void FrameworkHooks::SetCurrentLanguage(CurrentLanguage hook) { Installed().language = std::move(hook); }
void FrameworkHooks::SetIconNameById(IconNameById hook) { Installed().iconName = std::move(hook); }
void FrameworkHooks::SetIconSpriteById(IconSpriteById hook) { Installed().icon = std::move(hook); }
void FrameworkHooks::SetIsDestroy(IsDestroy hook) { Installed().isDestroy = std::move(hook); }
void FrameworkHooks::SetLogTrack(LogTrackLine hook) { Installed().logTrack = std::move(hook); }
void FrameworkHooks::SetStateBarHeight(StateBarHeight hook) { Installed().stateBarHeight = std::move(hook); }
void FrameworkHooks::Reset() { Installed() = Hooks{}; }
