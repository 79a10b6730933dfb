/*
 * Checks how the settings are read: the shipped file loads as it is, left-out values get their
 * defaults, and mistakes give an error that names the culprit. ParseSettings takes the text and
 * the folder that relative paths start from, while LoadSettingsFile takes a file. Both return a
 * result that holds either the settings or an error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/core/ServerSettings.h"

namespace {

// Holds just the two required entries: a nonce of 17 letters and a secret of 16 characters. The
// cases below reuse these values, so that the entry under test is the only one at fault.
const char* kMinimal = R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef"})";

TEST(SettingsTest, ShippedFileWorksOutOfTheBox) {
    const std::filesystem::path file = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "server/game-server.conf.json";
    const server::SettingsResult result = server::LoadSettingsFile(file);
    // The settings are read through the optional further down, so the test has to end here if the
    // file was refused.
    ASSERT_TRUE(result.settings) << result.error;
    const server::ServerSettings& s = *result.settings;
    EXPECT_EQ("127.0.0.1", s.address);
    EXPECT_GT(s.port, 0);
    EXPECT_EQ(17u, s.keyRequestNonce.size());
    // A relative folder in the shipped file counts from the folder of the file, not from the
    // working directory.
    EXPECT_EQ(file.parent_path() / "tables", s.rules.tablesFolder);
    EXPECT_FALSE(s.benchEcho);
    // Players are kept in the user's data folder, not beside the program.
    EXPECT_EQ(server::DefaultDatabasePath(), s.databasePath);
    EXPECT_EQ(10u, s.switches.size());
}

TEST(SettingsTest, DefaultsFillWhatIsLeftOut) {
    const server::SettingsResult result = server::ParseSettings(kMinimal, "/srv/game");
    ASSERT_TRUE(result.settings) << result.error;
    EXPECT_EQ(server::DefaultDatabasePath(), result.settings->databasePath);
    const server::SettingsResult named = server::ParseSettings(
        R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","databasePath":"p.db"})",
        "/srv/game");
    ASSERT_TRUE(named.settings) << named.error;
    // The folder passed in comes before the relative name: "/srv/game" and "p.db" give
    // "/srv/game/p.db".
    EXPECT_EQ(std::filesystem::path("/srv/game/p.db"), named.settings->databasePath) << "relative to the file";
    EXPECT_EQ(server::DefaultSwitches(), result.settings->switches);
    EXPECT_FALSE(result.settings->playTime.realNameRequired);
}

TEST(SettingsTest, TheDefaultDatabaseLivesInTheUsersDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The old value is copied before setenv runs, because the text getenv points to may change
    // with it. The pointer is used later only to tell whether the variable was set at all.
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "/home/someone/.data", 1);
    EXPECT_EQ(std::filesystem::path("/home/someone/.data/woodcarver-server/game-server.db"),
              server::DefaultDatabasePath());
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The fallback is built from HOME, so it is checked only when HOME is an absolute path.
    if (home != nullptr && *home == '/') {
        EXPECT_EQ(std::filesystem::path(home) / ".local/share/woodcarver-server/game-server.db",
                  server::DefaultDatabasePath());
    }
    // The environment is shared with the other tests in the process. If the variable was not set
    // at the start, the unsetenv above has already restored that state.
    if (saved != nullptr) setenv("XDG_DATA_HOME", restore.c_str(), 1);
}

TEST(SettingsTest, MistakesAreNamed) {
    // The second field is a fragment that the error must contain, so the rest of the wording can
    // change without breaking the test.
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Some pairs show two sides of one rule. The nonce fails both as a short word and with 17
    // characters when one is a digit; a switch fails both with a number as its value and under an
    // unknown name. Port 70000 is a number but above the highest TCP port, 65535. With a
    // PostgreSQL connection the identity secret and the session key secret become required, while
    // a session key secret that is too short is refused even without one.
    const std::vector<Case> cases{
        {"[]", "JSON object"},
        {"{}", "must name \"keyRequestNonce\""},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq"})", "must name \"signingSecret\""},
        {"{", "JSON object"},
        {R"({"signingSecret":"0123456789abcdef","keyRequestNonce":"short"})", "keyRequestNonce"},
        {R"({"signingSecret":"0123456789abcdef","keyRequestNonce":"Abcdefghij1lmnopq"})", "keyRequestNonce"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq"})", "signingSecret"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","prot":1})", "prot"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","port":"80"})", "port"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","port":70000})", "port"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","switches":{"iap":1}})", "iap"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","switches":{"x":"1"}})", "x"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","playTime":{"adultAge":0}})",
         "playTime.adultAge"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","sqliteSynchronous":"OFF"})",
         "sqliteSynchronous"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","postgresConnection":"dbname=x"})",
         "identitySecret"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","postgresConnection":"dbname=x",)"
         R"("identitySecret":"0123456789abcdef"})",
         "sessionKeySecret"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","sessionKeySecret":"short"})",
         "sessionKeySecret"},
        {R"({"keyRequestNonce":"AbcdefghijKlmnopq","signingSecret":"0123456789abcdef","postgresPoolSize":0})",
         "postgresPoolSize"},
    };
    for (const Case& c : cases) {
        const server::SettingsResult result = server::ParseSettings(c.text, "/");
        EXPECT_FALSE(result.settings) << c.text;
        // Prints the input beside the error, so a failure shows which case gave which message.
        EXPECT_NE(std::string::npos, result.error.find(c.mentions)) << c.text << " -> " << result.error;
    }
    // A file that cannot be read is reported through the same error text, which must hold the
    // path.
    EXPECT_NE(std::string::npos, server::LoadSettingsFile("/no/such/file.json").error.find("/no/such/file.json"));
}

}  // namespace
