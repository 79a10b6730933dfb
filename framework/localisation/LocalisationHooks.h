#pragma once
// What the localised pictures read of the game besides FrameworkHooks: the
// picture name an icon id stands for (the icon table belongs to the game).
// Default: no icon id is known.
#include <functional>
#include <optional>
#include <string>

class LocalisationHooks {
public:
    using IconNameById = std::function<std::optional<std::string>(int iconId)>;

    // The icon row's picture name, or nothing when the table has no such row.
    static std::optional<std::string> IconPicName(int iconId);

    static void SetIconNameById(IconNameById hook);
    static void Reset();

private:
    static IconNameById& Installed();
};
