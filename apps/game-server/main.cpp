// game-server [--config FILE] [--port N] [--db FILE]
// game-server [--config FILE] [--db FILE] mail|code|ledger|help ...
// --help explains. The operator commands (OperatorCommands.h) work on the
// same database and exit.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OperatorCommands.h"
#include "engine/base/LogSink.h"
#include "server/core/GameServer.h"
#include "server/core/ServerSettings.h"
#include "server/tables/GameTables.h"

namespace {

// What the command line gave. The optionals stay empty when an option is absent, which is how main
// knows to look at the environment next and then leave the settings file's value alone.
struct Options {
    std::optional<std::filesystem::path> config;
    std::optional<int> port;
    std::optional<std::filesystem::path> database;
    std::string command;
    std::vector<std::string> commandArgs;
};

// Accepts 0 to 65535 with nothing before or after the digits. "70000" parses as a number and is
// then refused by the range; 0 is kept because it asks for any free port.
std::optional<int> ParsePort(std::string_view text) {
    int port = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) return std::nullopt;
    return port;
}

constexpr const char* kUsage =
    "usage: game-server [--config FILE] [--port N] [--db FILE]\n"
    "       game-server [--config FILE] [--db FILE] mail|code|ledger|help ...\n";

int Usage(const std::string& problem) {
    std::cerr << "game-server: " << problem << "\n" << kUsage << "try game-server --help\n";
    return 2;
}

int Help() {
    std::cout << kUsage << R"(
The game's server: the switches, the key request and the enciphered game
requests over HTTP, every player in one SQLite file.

  --config FILE  settings file (default: $GAME_SERVER_CONFIG, else
                 game-server.conf.json beside the program)
  --port N       port to listen on, 0 for any free one (default: the
                 settings' "port"; $GAME_SERVER_PORT overrides it)
  --db FILE      database file (default: the settings' "databasePath",
                 else $XDG_DATA_HOME/woodcarver-server/game-server.db;
                 $GAME_SERVER_DB overrides it)
  -h, --help     this text

Operator commands (server/README.md): mail, code and ledger work on the
settings' database and exit; "game-server help" lists their options.

The settings file must name "keyRequestNonce" and "signingSecret", the
same values the client is built with; server/README.md lists every setting.
The log line "listening on http://..." names the port. SIGINT or SIGTERM
stop the server once the requests being served have answered.
)";
    return 0;
}

// Every open connection takes a descriptor; the usual soft limit of 1024
// would cap the players long before the server's own limits do.
void RaiseDescriptorLimit() {
    rlimit limit{};
    // Only the soft limit is raised, up to the hard one, which needs no privilege. A failure is
    // ignored and the server runs on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Linux keeps a link to the running program at /proc/self/exe, so the result does not depend on
// the folder the program was started from. If the link cannot be read the path is empty, and names
// joined to it are then sought in the current folder.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path DefaultConfig() { return ProgramFolder() / "game-server.conf.json"; }

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Answered at once, so help needs no settings file, even if later words are wrong.
        if (arg == "--help" || arg == "-h") return Help();
        // Everything after the command word belongs to the command, so --config and --db must
        // stand before it: "mail --db x" is refused as an unknown option of mail. A value is
        // skipped together with its option, so "--db mail" names a file and starts no command.
        if (IsOperatorCommand(std::string(arg))) {
            options.command = arg;
            options.commandArgs.assign(argv + i + 1, argv + argc);
            break;
        }
        // The name is checked before the value, so a misspelt last word is called unknown and not
        // short of a value.
        if (arg != "--config" && arg != "--port" && arg != "--db") return Usage("unknown option " + std::string(arg));
        if (i + 1 >= argc) return Usage("missing value for " + std::string(arg));
        const std::string_view value = argv[++i];
        if (arg == "--config") {
            options.config = std::filesystem::path(value);
        } else if (arg == "--port") {
            options.port = ParsePort(value);
            if (!options.port) return Usage("bad port " + std::string(value));
        } else if (arg == "--db") {
            options.database = std::filesystem::path(value);
        } else {
            return Usage("unknown option " + std::string(arg));
        }
    }
    // For each of the three options the command line beats the environment. A variable set to
    // empty text counts as not set.
    if (!options.config) {
        const char* env = std::getenv("GAME_SERVER_CONFIG");
        options.config = env != nullptr && *env != '\0' ? std::filesystem::path(env) : DefaultConfig();
    }
    if (!options.port) {
        if (const char* env = std::getenv("GAME_SERVER_PORT"); env != nullptr && *env != '\0') {
            options.port = ParsePort(env);
            // A bad port in the environment stops the start instead of falling back to the
            // settings. With --port given the variable is not even read.
            if (!options.port) return Usage("bad GAME_SERVER_PORT");
        }
    }
    if (!options.database) {
        if (const char* env = std::getenv("GAME_SERVER_DB"); env != nullptr && *env != '\0') {
            options.database = std::filesystem::path(env);
        }
    }

    server::SettingsResult loaded = server::LoadSettingsFile(*options.config);
    if (!loaded.settings) {
        std::cerr << "game-server: " << loaded.error << "\n";
        return 2;
    }
    server::ServerSettings settings = std::move(*loaded.settings);
    // Applied after loading so that these values replace those of the file.
    if (options.port) settings.port = *options.port;
    if (options.database) settings.databasePath = *options.database;
    // The default lies beside the program, like the default settings file. It is filled in before
    // the branch below because mail and code load the tables too.
    if (settings.rules.tablesFolder.empty()) settings.rules.tablesFolder = ProgramFolder() / "tables";
    // Operator commands leave here, before the signal mask, the descriptor limit and the server.
    // They load the tables themselves when they need them, so the ledger works without any.
    if (!options.command.empty()) return RunOperatorCommand(options.command, options.commandArgs, settings);

    // A server without its tables could not price or grant anything.
    std::string tablesError;
    if (!server::SharedGameTables(settings.rules.tablesFolder, tablesError)) {
        std::cerr << "game-server: " << tablesError << "\n";
        return 2;
    }

    // Only the waiting thread below takes these signals; the server's threads
    // inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must come before the server is made. A thread started earlier would still have the
    // signals open, and their default action would end the process without Stop. A signal that
    // arrives during the start stays pending and is picked up by sigwait at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    RaiseDescriptorLimit();
    std::string error;
    std::unique_ptr<server::GameServer> gameServer = server::MakeGameServer(settings, error);
    // Making and starting both report through error, and Start is not tried on a null server.
    if (!gameServer || !gameServer->Start(error)) {
        std::cerr << "game-server: " << error << "\n";
        return 1;
    }
    // The connection string may carry a password: it is never written out.
    engine::LogSink::Write(engine::LogSeverity::Info,
                           settings.postgresConnection.empty()
                               ? "[server] database " + settings.databasePath.string()
                               : "[server] database PostgreSQL, " + std::to_string(settings.postgresPoolSize) +
                                     " connections");

    int received = 0;
    // The main thread sleeps here for the whole life of the server.
    sigwait(&stopSignals, &received);
    engine::LogSink::Write(engine::LogSeverity::Info,
                           std::string("[server] ") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ", stopping");
    // Stop runs while the object is still whole; only then is it destroyed, before main returns.
    gameServer->Stop();
    gameServer.reset();
    return 0;
}
