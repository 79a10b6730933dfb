// The data pipeline: what it accepts, what it writes, and that a broken
// source fails the build with its name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/CoreTestSupport.h"
#include "core/tables/FileUtility.h"
#include "core/tables/rows/Doc.h"
#include "engine/crypto/NativeCode.h"
#include "tools/pack_data/DataPacker.h"

namespace fs = std::filesystem;

namespace {

// The source and output trees both lie inside the folder CoreTest makes for the test, so its
// TearDown removes them too.
class DataPackerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // An arbitrary fixed key is enough here, since the same one packs and opens. The test of
        // the command-line tool uses the build's key file instead.
        key_.bytes.fill(0x42);
    }

    fs::path Source() const { return folder() / "src"; }
    fs::path Output() const { return folder() / "out"; }

    // Creates missing parent folders and replaces an existing file, so a test can call it again to
    // change a source between two runs.
    void WriteSource(const fs::path& relative, const std::string& text) const {
        fs::create_directories((Source() / relative).parent_path());
        std::ofstream(Source() / relative, std::ios::binary | std::ios::trunc) << text;
    }

    // A missing file reads as an empty string, because a stream that failed to open yields no
    // characters.
    std::string ReadOutput(const fs::path& relative) const {
        std::ifstream in(Output() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    engine::crypto::DataKey key_;
};

// The status stays -1 when the command could not be started, which no test takes for success.
struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs the command through the shell and collects what it prints. Error output is joined to normal
// output, because popen hands back just the latter and the tests look for messages in either.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) result.output += buffer;
    // Taking the pipe out of its owner first means pclose runs once, here, where its status can be
    // kept. The status is in the form wait gives, so the tests compare it with zero and not with
    // an exact exit code.
    result.status = ::pclose(pipe.release());
    return result;
}

}  // namespace

// CheckSource answers with an empty text for a good source and a description of the problem
// otherwise. A file under Table needs a "TableData" list of objects, while a dialogue file needs
// just an object at its root.
TEST(DataPackerCheck, WhatASourceMustHold) {
    struct Case {
        const char* path;
        const char* text;
        const char* problem;  // nullptr: accepted
    };
    // Rows count from zero, so in the last case the number 2, the second entry, is reported as row
    // 1. The bytes c3 28 are broken UTF-8: c3 opens a two-byte character and 28 cannot continue
    // it.
    const Case cases[] = {
        {"Table/DocTable.json", R"({"TableData":[{"id":1}]})", nullptr},
        {"Table/DocTable.json", R"({"TableData":[]})", nullptr},
        {"SPDialog/3.json", R"({"ID":3})", nullptr},
        {"SPDialog/3.json", R"({"ID":3,})", "not valid JSON"},
        {"Table/DocTable.json", R"({"TableData":[{"id":1})", "not valid JSON"},
        {"Table/DocTable.json", "\xc3\x28", "not valid JSON"},
        {"SPDialog/3.json", "[1,2]", "root is not a JSON object"},
        {"Table/DocTable.json", R"({"Rows":[]})", "\"TableData\""},
        {"Table/DocTable.json", R"({"TableData":{"id":1}})", "\"TableData\""},
        {"Table/DocTable.json", R"({"TableData":[{"id":1},2]})", "row 1"},
    };
    for (const auto& c : cases) {
        const std::string problem = tools::CheckSource(c.path, c.text);
        if (!c.problem) {
            EXPECT_EQ(problem, "") << c.path << " " << c.text;
        } else {
            // A match anywhere in the message is enough, so its wording can grow around the
            // expected part.
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
        }
    }
}

TEST(DataPackerCheck, PackedPathsKeepTheResourcePath) {
    EXPECT_EQ(tools::PackedPathFor("Table/DocTable.json"), fs::path("Table/DocTable.txt"));
    EXPECT_EQ(tools::PackedPathFor("SPDialog_HK/12.json"), fs::path("SPDialog_HK/12.txt"));
}

TEST_F(DataPackerTest, PacksEverySourceIntoTheShippedForm) {
    const std::string table = R"({"TableData":[{"id":1,"content_eng":"Wood"}]})";
    WriteSource("Table/DocTable.json", table);
    WriteSource("SPDialog_EN/1.json", R"({"ID":1})");
    // Not a JSON file, so it must neither be counted in the two packed files nor turn up in the
    // output under any extension.
    WriteSource("notes.md", "not data");

    const auto report = tools::PackDataTree(Source(), Output(), key_);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.packed, 2);
    EXPECT_FALSE(fs::exists(Output() / "notes.md"));
    EXPECT_FALSE(fs::exists(Output() / "notes.txt"));

    const std::string packed = ReadOutput("Table/DocTable.txt");
    EXPECT_TRUE(engine::crypto::IsPackedData(packed));
    EXPECT_EQ(packed.find("Wood"), std::string::npos);
    // Comparing with the exact source text shows that packing keeps the bytes as written and does
    // not reformat the JSON.
    EXPECT_EQ(engine::crypto::Decryption(packed, key_), table);
}

TEST_F(DataPackerTest, UnchangedSourcesAreLeftAloneAndStaleOutputsGo) {
    WriteSource("Table/ATable.json", R"({"TableData":[]})");
    WriteSource("Table/BTable.json", R"({"TableData":[]})");
    ASSERT_TRUE(tools::PackDataTree(Source(), Output(), key_).ok());
    // Packing the same text twice gives different bytes, so finding these same bytes after the
    // second run proves the file was not written again.
    const std::string first = ReadOutput("Table/ATable.txt");

    fs::remove(Source() / "Table/BTable.json");
    // This folder has no counterpart in the source tree. Clearing stale outputs must not reach
    // into it.
    fs::create_directories(Output() / "Other");
    std::ofstream(Output() / "Other" / "keep.txt") << "not packed by the tool";

    const auto report = tools::PackDataTree(Source(), Output(), key_);
    EXPECT_TRUE(report.ok());
    // ATable is unchanged, BTable has lost its source and its output is removed, and nothing is
    // left to pack.
    EXPECT_EQ(report.packed, 0);
    EXPECT_EQ(report.unchanged, 1);
    EXPECT_EQ(report.removed, 1);
    EXPECT_EQ(ReadOutput("Table/ATable.txt"), first);
    EXPECT_FALSE(fs::exists(Output() / "Table/BTable.txt"));
    EXPECT_TRUE(fs::exists(Output() / "Other" / "keep.txt"));
}

TEST_F(DataPackerTest, ABrokenSourceIsNamedAndItsOldOutputRemoved) {
    WriteSource("Table/GoodTable.json", R"({"TableData":[]})");
    WriteSource("Table/BadTable.json", R"({"TableData":[]})");
    // The first run must succeed so that BadTable has an output from earlier, which the second run
    // then has to remove. Otherwise the game could go on loading old data while its source is
    // broken.
    ASSERT_TRUE(tools::PackDataTree(Source(), Output(), key_).ok());

    WriteSource("Table/BadTable.json", R"({"TableData":[{"id":1,}]})");
    const auto report = tools::PackDataTree(Source(), Output(), key_);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("BadTable.json: not valid JSON"), std::string::npos) << report.errors[0];
    EXPECT_FALSE(fs::exists(Output() / "Table/BadTable.txt"));
    // One bad source does not cost the others their outputs.
    EXPECT_TRUE(fs::exists(Output() / "Table/GoodTable.txt"));
}

TEST_F(DataPackerTest, AMissingSourceFolderIsAnEmptyDataSet) {
    const auto report = tools::PackDataTree(folder() / "nothing", Output(), key_);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.packed, 0);
}

// The build runs this very tool; a broken source must stop it with the name.
TEST_F(DataPackerTest, TheToolFailsWithTheFileName) {
    WriteSource("Table/DocTable.json", R"({"TableData":[{"id":1}]})");
    const std::string command = std::string(WOODCARVER_PACK_DATA_TOOL) + " --key-file " + WOODCARVER_DATA_KEY_FILE +
                                " --source " + Source().string() + " --out " + Output().string();
    const auto good = RunCommand(command);
    EXPECT_EQ(good.status, 0) << good.output;

    // What the tool packed opens with the key the game was built with.
    FileUtility::SetResourceReader([&](std::string_view) -> std::optional<std::string> {
        return ReadOutput("Table/DocTable.txt");
    });
    EXPECT_TRUE(FileUtility::LoadJson<DocTable>("Data/Table/DocTable"));

    // The good table stays in place, so one broken file among good ones has to be enough to fail
    // the run.
    WriteSource("SPDialog/9.json", "{ broken");
    const auto bad = RunCommand(command);
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find("SPDialog/9.json: not valid JSON"), std::string::npos) << bad.output;

    // An option without its value must end in the usage text and a failing status.
    const auto usage = RunCommand(std::string(WOODCARVER_PACK_DATA_TOOL) + " --source");
    EXPECT_NE(usage.status, 0);
    EXPECT_NE(usage.output.find("usage"), std::string::npos);
}
