#pragma once
// The operator's commands of the game server, run on the settings' database
// beside a running server or without one:
//
//   game-server [--config FILE] [--db FILE] mail ...    a system mail
//   game-server [--config FILE] [--db FILE] code ...    a gift code
//   game-server [--config FILE] [--db FILE] ledger ...  a player's ledger
//
// "game-server help COMMAND" names the options.
#include <string>
#include <vector>

#include "server/core/ServerSettings.h"

// True when the word names an operator command.
bool IsOperatorCommand(const std::string& word);

// Runs the command; the exit status of the program.
int RunOperatorCommand(const std::string& command, const std::vector<std::string>& args,
                       const server::ServerSettings& settings);
