#pragma once
// A visitor's story. The table record holds the rows in file order.
#include <vector>

#include "engine/json/Record.h"

struct Story {
    int id = 0;
    int name = 0;                // text id
    int seasonType = 0;          // story season of the album
    int desc = 0;                // text id
    int icon = 0;                // album cell icon
    int iconBig = 0;             // album page icon
    int headIcon = 0;            // dialogue portrait icon
    int dialogueId = 0;          // names the dialogue file in the language's dialogue folder
    int guestName = 0;           // text id
    int rare = 0;                // 0, 1 or 2; 2 marks a special story
    int level = 0;
    bool isMain = false;
    bool isNecessary = false;
    int basicWeight = 0;
    int type = 0;                // blank the story favours
    int typeWeight = 0;
    int extra = 0;               // bag item the story favours
    int extraWeight = 0;
    int season = 0;              // calendar season at the return, -1 any
    int daynight = 0;            // time of day at the return, -1 any
    int weather = 0;             // weather set when the visitor arrives, -1 none
    int surroundingWeight = 0;
    int prob1 = 0;               // per-mille chance of the letter after the first ending
    int prob2 = 0;               // after the other ending
    int ending1 = 0;             // StoryMail id, -1 none
    int ending2 = 0;
};
ENGINE_JSON_RECORD(Story, id, name, seasonType, desc, icon, iconBig, headIcon, dialogueId, guestName, rare, level,
                   isMain, isNecessary, basicWeight, type, typeWeight, extra, extraWeight, season, daynight, weather,
                   surroundingWeight, prob1, prob2, ending1, ending2)

struct StoryTable {
    static constexpr const char* Name = "StoryTable";
    std::vector<Story> TableData;
};
ENGINE_JSON_RECORD(StoryTable, TableData)
