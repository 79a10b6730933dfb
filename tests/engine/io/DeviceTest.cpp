/*
 * Exercises the device identity, the desktop description, the screen size and the mapping from
 * locale to language. The identifier is kept in a file under the persistent data path, so changing
 * the folder changes the identity. Reachability, resolution and the language override outlive a
 * single test, which is why the tests that change them put them back at the end.
 */
#include "engine/io/Device.h"

#include "TemporaryFolder.h"
#include "engine/base/LogSink.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Screen.h"
#include "engine/io/SystemLanguage.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::ScopedEnvironment;
using testing_support::TemporaryFolder;

TEST(DeviceTest, UniqueIdentifierIsMadeOnceAndKept) {
    TemporaryFolder folder;
    const std::string id = Device::UniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    // The file holds the 32 hex digits and a line feed. The line feed belongs to the file only,
    // not to the returned identifier.
    EXPECT_EQ(FileSystem::ReadText(folder / "device-id"), id + "\n");

    std::string other;
    {
        // The inner folder is the persistent path for this block only. Its destructor brings the
        // outer path back before the last check, so the first identifier must be found again.
        TemporaryFolder elsewhere;
        other = Device::UniqueIdentifier();
    }
    EXPECT_NE(other, id);
    EXPECT_EQ(Device::UniqueIdentifier(), id);  // read back from the first folder's file
}

TEST(DeviceTest, ADamagedIdentifierFileIsReplaced) {
    TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::WriteText(folder / "device-id", "not-an-id"));
    LogCapture log;
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_EQ(FileSystem::ReadText(folder / "device-id"), id + "\n");
}

TEST(DeviceTest, DescribesTheDesktop) {
    EXPECT_FALSE(Device::Model().empty());
    EXPECT_EQ(Device::Type(), "Desktop");
    EXPECT_EQ(Device::OperatingSystemFamily(), "Linux");
    EXPECT_TRUE(Device::OperatingSystem().starts_with("Linux "));
    EXPECT_GT(Device::SystemMemorySizeMB(), 0);
    EXPECT_EQ(Device::PlatformName(), "Linux");
}

TEST(DeviceTest, ReachabilityIsScriptable) {
    // Relies on local network being the state at the start, and the last line of the test sets
    // that state again for whatever runs next.
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ViaLocalNetwork);
    Device::SetReachability(NetworkReachability::ViaMobileData);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ViaMobileData);
    Device::SetReachability(NetworkReachability::ViaLocalNetwork);
}

TEST(ScreenTest, ResolutionIsSettableAndRefusesEmptySizes) {
    const Resolution original = Screen::CurrentResolution();
    EXPECT_TRUE(Screen::SetResolution({1080, 2340, 90}));
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2340);
    EXPECT_EQ(Screen::CurrentResolution().refreshRate, 90);
    // A width of 0 refuses the whole request: the height stays 2340 and does not become 100.
    EXPECT_FALSE(Screen::SetResolution({0, 100, 60}));
    EXPECT_EQ(Screen::Height(), 2340);
    Screen::SetResolution(original);
}

TEST(SystemLanguageTest, LocalesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // Region or script chooses between the two Chinese forms, and a bare zh stays plain Chinese.
    // The parts after a dot or an @ do not matter, so de_DE@euro gives German. C and POSIX count
    // as English, while an empty or unlisted locale gives Unknown.
    const Case cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},     {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},      {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},                    {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},                     {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},                 {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"de_DE@euro", SystemLanguage::German},             {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

TEST(SystemLanguageTest, EnvironmentOrderAndOverride) {
    // Both variables are removed first, since a value inherited from the shell could win over LANG
    // and decide the result.
    ScopedEnvironment all("LC_ALL", nullptr);
    ScopedEnvironment messages("LC_MESSAGES", nullptr);
    ScopedEnvironment lang("LANG", "zh_TW.UTF-8");
    EXPECT_EQ(CurrentSystemLanguage(), SystemLanguage::ChineseTraditional);
    {
        // This inner guard finds LC_ALL unset and so unsets it again at the end of the block,
        // after which LANG decides once more.
        ScopedEnvironment forced("LC_ALL", "zh_CN.UTF-8");
        EXPECT_EQ(CurrentSystemLanguage(), SystemLanguage::ChineseSimplified);
    }
    // The override wins over the environment. Passing nullopt removes it, and zh_TW from LANG
    // shows through again.
    SetSystemLanguageOverride(SystemLanguage::Japanese);
    EXPECT_EQ(CurrentSystemLanguage(), SystemLanguage::Japanese);
    SetSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(CurrentSystemLanguage(), SystemLanguage::ChineseTraditional);
}

}  // namespace
}  // namespace engine
