/*
 * Ties the type names used in templates to the classes that implement them, in a single call. The
 * order of the lines does not matter to the code here, as they do not depend on one another.
 */
#include "framework/localisation/LocalisationComponents.h"

#include "engine/core/data/ComponentRegistry.h"
#include "framework/localisation/AtlasManager.h"
#include "framework/localisation/BGRectLayout.h"
#include "framework/localisation/CameraAdapt.h"
#include "framework/localisation/FullScreenBackground.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizationImage.h"
#include "framework/localisation/LocalizationTex.h"
#include "framework/localisation/LocalizationText.h"
#include "framework/localisation/SpriteRef.h"

void RegisterLocalisationComponents() {
    // The string is the name templates carry: if a class is renamed, the string has to stay, or
    // templates written with it no longer match. A new component needs its own line here.
    engine::ComponentRegistry::Register<Localization>("Localization");
    engine::ComponentRegistry::Register<LocalizationText>("LocalizationText");
    engine::ComponentRegistry::Register<LocalizationImage>("LocalizationImage");
    engine::ComponentRegistry::Register<LocalizationTex>("LocalizationTex");
    engine::ComponentRegistry::Register<AtlasManager>("AtlasManager");
    engine::ComponentRegistry::Register<BGRectLayout>("BGRectLayout");
    engine::ComponentRegistry::Register<FullScreenBackground>("FullScreenBackground");
    engine::ComponentRegistry::Register<CameraAdapt>("CameraAdapt");
    engine::ComponentRegistry::Register<SpriteRef>("SpriteRef");
}
