// The operator's commands of the program, run beside a serving server on
// its database.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "GameFixture.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The status stays -1 if it could not be started or did
// not end by exiting.
struct CommandRun {
    int status = -1;
    std::string output;
};

// Runs the real program as a separate process while the fixture's server goes on serving. Both use
// the same database, so the tests create something by command and look at it through a player's
// requests, or the other way round.
class OperatorCommandsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (IsSkipped()) return;
        config_ = dir_ / "operator.conf.json";
        // The program gets the secrets, the database connection and the tables of the serving
        // server. The values are pasted between quotes as they are, so they must not need JSON
        // escapes. The unnamed stream closes with the statement, which leaves the file complete
        // for the first command.
        std::ofstream(config_) << R"({"keyRequestNonce":")" << kTestNonce << R"(","signingSecret":")" << kTestSecret
                               << R"(","identitySecret":")" << kTestIdentitySecret << R"(","sessionKeySecret":")"
                               << kTestSessionKeySecret << R"(","postgresConnection":")"
                               << settings_.postgresConnection << R"(","rules":{"tablesFolder":")"
                               << settings_.rules.tablesFolder.string() << R"("}})";
        player = GuestClient("operator");
    }

    // The program with its output and errors; arguments are quoted for the
    // shell as single words.
    CommandRun Command(const std::vector<std::string>& args) {
        // The options for the configuration and the database come before the command's own words.
        // An argument must not hold a single quote, since that would end its quoting.
        std::string line = std::string("'") + GAME_SERVER_PROGRAM + "' --config '" + config_.string() + "' --db '" +
                           settings_.databasePath.string() + "'";
        for (const std::string& arg : args) line += " '" + arg + "'";
        // Joins the error output to the normal one, so a test finds a message wherever the program
        // printed it.
        line += " 2>&1";
        CommandRun run;
        FILE* pipe = popen(line.c_str(), "r");
        if (pipe == nullptr) return run;
        // A line longer than the buffer arrives in several pieces, which the loop joins again.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
        // Waits for the program to end. Its output has been read to the end by then, so it cannot
        // be stuck on a full pipe. The value is a wait status, from which the exit code has to be
        // taken out.
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path config_;
    std::unique_ptr<ProtocolClient> player;
};

TEST_F(OperatorCommandsTest, AMailReachesThePlayerInTheirLanguage) {
    const std::string uid = std::to_string(player->uid);
    // Only the title has a Chinese text. The request in language 1 below therefore gets a Chinese
    // title with English content.
    const CommandRun sent = Command({"mail", "--uid", uid, "--title", "Sorry", "--title-zh-cn", "抱歉", "--content",
                              "For the outage", "--wood", "30", "--item", "40001:2", "--valid-days", "2"});
    ASSERT_EQ(0, sent.status) << sent.output;
    EXPECT_NE(std::string::npos, sent.output.find("delivered to 1 player")) << sent.output;

    const nlohmann::json list = Act(*player, "reqMail", {{"language", 1}});
    ASSERT_EQ(1u, list["mailList"].size()) << list.dump();
    const nlohmann::json& mail = list["mailList"][0];
    EXPECT_EQ("抱歉", mail["title"]);
    EXPECT_EQ("For the outage", mail["content"]) << "English where the language has no text";
    EXPECT_EQ(30, mail["wood"]);
    EXPECT_EQ((nlohmann::json{{{"itemid", 40001}, {"num", 2}}}), mail["itemList"]);
    EXPECT_EQ(0, Act(*player, "readMail", {{"mailId", mail["id"]}})["result"]);

    // Run after the player has claimed the mail, so the ledger must show the new balance, the
    // claim as the reason, and the item with its change and the number now held.
    const CommandRun ledger = Command({"ledger", "--uid", uid});
    ASSERT_EQ(0, ledger.status) << ledger.output;
    EXPECT_NE(std::string::npos, ledger.output.find(std::to_string(kFixtureStartingWood + 30) + " wood now"))
        << ledger.output;
    EXPECT_NE(std::string::npos, ledger.output.find("readMail (mail ")) << ledger.output;
    EXPECT_NE(std::string::npos, ledger.output.find("item 40001  +2  2")) << ledger.output;
}

TEST_F(OperatorCommandsTest, ACodeIsCreatedOnceAndRedeemed) {
    const CommandRun made =
        Command({"code", "--code", "welcome1", "--name", "Welcome", "--wood", "12", "--valid-days", "1"});
    ASSERT_EQ(0, made.status) << made.output;
    // The same code in capitals counts as the same code and is refused. The player then redeems it
    // in a third spelling.
    EXPECT_NE(0, Command({"code", "--code", "WELCOME1", "--name", "Again", "--wood", "1", "--valid-days", "1"}).status);
    const nlohmann::json granted = Act(*player, "dhm", {{"channel", 0}, {"code", "Welcome1"}});
    EXPECT_EQ(1, granted["status"]) << granted.dump();
    EXPECT_EQ(kFixtureStartingWood + 12, granted["data"]["wood"]);
}

TEST_F(OperatorCommandsTest, MistakesAreNamedAndCreateNothing) {
    // A command line with one mistake, and the words the output has to contain to point at it.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const std::string uid = std::to_string(player->uid);
    // The rest of each line is complete, so the message can only be about the mistake meant.
    // GOODCODE is used in several of them, which lets one request at the end check that none of
    // them created it.
    const std::vector<Case> cases{
        {{"mail", "--uid", uid, "--title", "t", "--content", "c"}, "--valid-days"},
        {{"mail", "--title", "t", "--content", "c", "--valid-days", "1"}, "--uid or --all"},
        {{"mail", "--uid", uid, "--title", "t", "--content", "c", "--item", "99999:1", "--valid-days", "1"},
         "no item 99999"},
        {{"mail", "--uid", uid, "--title", "t", "--content", "c", "--item", "40001:0", "--valid-days", "1"},
         "--item"},
        {{"mail", "--uid", uid, "--title", "t", "--content", "c", "--wood", "-5", "--valid-days", "1"}, "--wood"},
        {{"mail", "--uid", uid, "--title", "t", "--contnet", "c", "--valid-days", "1"}, "--contnet"},
        {{"code", "--code", "ab", "--name", "n", "--wood", "1", "--valid-days", "1"}, "--code"},
        {{"code", "--code", "GOODCODE", "--name", "n", "--valid-days", "1"}, "--wood or --item"},
        {{"code", "--code", "GOODCODE", "--name", "n", "--wood", "1", "--valid-until", "5"}, "--valid-until"},
        {{"ledger"}, "--uid"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Command(c.args);
        // Exit status 2 is the program's answer to a mistake in its arguments, so a crash or a
        // failed start does not pass here.
        EXPECT_EQ(2, run.status) << c.args.front() << ": " << run.output;
        EXPECT_NE(std::string::npos, run.output.find(c.mentions)) << c.mentions << " in " << run.output;
    }
    // After all the failed commands the player has no mail, and status 0 says that GOODCODE is
    // unknown.
    EXPECT_EQ(nlohmann::json::array(), Act(*player, "reqMail", {{"language", 0}})["mailList"]);
    EXPECT_EQ(0, Act(*player, "dhm", {{"channel", 0}, {"code", "GOODCODE"}})["status"]);
}

}  // namespace
}  // namespace servertest
