/*
 * Fills the framework's hooks with lambdas that capture nothing and look up the game's singletons
 * only when called. Installing therefore reads no table, and the language hook asks the settings
 * afresh on each call.
 */
#include "core/localisation/InstallFrameworkHooks.h"

#include "core/settings/GameInnerSetting.h"
#include "core/tables/DocModel.h"
#include "core/tables/models/TexIconModel.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/localisation/AtlasManager.h"

void InstallFrameworkHooks() {
    FrameworkHooks::SetTextById([](int docId) { return DocModel::Instance().GetDocFastById(docId); });
    FrameworkHooks::SetTextByIdInLanguage(
        [](int docId, int language) { return DocModel::Instance().GetDocFastById(docId, language); });
    FrameworkHooks::SetCurrentLanguage([] { return GameInnerSetting::Instance().Language(); });
    FrameworkHooks::SetIconNameById([](int iconId) -> std::optional<std::string> {
        // The name is copied out of the row; an unknown id gives nullopt, which differs from a row
        // whose name is empty.
        if (const TexIcon* row = TexIconModel::Instance().GetTexIconById(iconId)) return row->picName;
        return std::nullopt;
    });
    FrameworkHooks::SetIconSpriteById([](int iconId) -> engine::SpritePtr {
        AtlasManager* atlases = AtlasManager::Instance();
        return atlases ? atlases->GetIconById(iconId) : nullptr;
    });
}
