/*
 * Checks that the icon lookup hook answers nullopt until a table function is installed and again
 * after Reset, and that the registration the base fixture runs in SetUp makes nine component names
 * findable in the engine's registry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FrameworkTest.h"
#include "engine/core/data/ComponentRegistry.h"

namespace frameworktest {
namespace {

class FrameworkHooksTest : public FrameworkTest {};

TEST_F(FrameworkHooksTest, IconPictureNameIsUnknownUntilTheGameInstallsTheTable) {
    EXPECT_EQ(FrameworkHooks::IconPicName(7), std::nullopt);

    FrameworkHooks::SetIconNameById([](int id) -> std::optional<std::string> {
        if (id == 7) return "icon_wood";
        return std::nullopt;
    });
    EXPECT_EQ(FrameworkHooks::IconPicName(7), std::optional<std::string>("icon_wood"));
    EXPECT_EQ(FrameworkHooks::IconPicName(8), std::nullopt);

    // The hook is process-wide, so Reset has to drop the installed function; id 7, which has just
    // answered icon_wood, must be unknown again.
    FrameworkHooks::Reset();
    EXPECT_EQ(FrameworkHooks::IconPicName(7), std::nullopt);
}

// Start-up makes one call for the framework, so templates can name the
// localisation components without a second registration.
TEST_F(FrameworkHooksTest, FrameworkRegistrationCoversTheLocalisationComponents) {
    for (const char* name : {"Localization", "LocalizationText", "LocalizationImage", "LocalizationTex",
                             "AtlasManager", "BGRectLayout", "FullScreenBackground", "CameraAdapt", "SpriteRef"}) {
        // The name is streamed so a failure tells which component is missing, and EXPECT lets the
        // loop go on to the others.
        EXPECT_NE(engine::ComponentRegistry::Find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace frameworktest
