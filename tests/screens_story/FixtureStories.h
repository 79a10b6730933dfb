#pragma once
// Scripted stories beside the shipped ones: rows added to the story table and
// their dialogue files, served to the game's loader in every language. Ids
// from 9000 on never clash with the data set's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace storytest {

inline constexpr int kFixtureIdBase = 9000;

enum FixtureId : int {
    kChoiceStory = 9001,       // music, a shake, a default portrait, the choice, a branch that stops the music
    kBrokenLinkStory = 9002,   // the second line links to a node that does not exist
    kHiddenCycleStory = 9003,  // a line, then nodes of types 1 and 5 linking round each other
    kMissingFileStory = 9004,  // a row without a dialogue file
    kNegativeIdStory = 9005,   // a row whose dialogue id is below 0
    kNoChoiceStory = 9006,     // two lines and no choice
    kQuietLineStory = 9007,    // a hidden node, a line without text, a narrator line
    kMixedTextStory = 9008,    // one creature line mixing Chinese and Latin
    kDeadEndStory = 9009,      // node 0 has no links
    kNoNodeZeroStory = 9010,   // the nodes start at 1
};

struct FixtureStory {
    int id = 0;
    int dialogueId = 0;
    int prob1 = 1000;
    int prob2 = 1000;
    int ending1 = 0;
    int ending2 = 0;
};

const std::vector<FixtureStory>& FixtureStories();
// The dialogue file's JSON for a fixture dialogue id; nothing for one without a file.
std::optional<std::string> FixtureDialogue(int dialogueId);
inline constexpr std::string_view kMixedLine = "Tarrow说：你好ABC，老爷爷！";

// Routes the game's data loader through the fixtures (the story table gains
// their rows, their dialogue paths serve their files) and to the packed data
// for everything else. The tables load once per process, so every test
// installs it before its first lookup.
void InstallFixtureReader();

}  // namespace storytest
