#pragma once
// Everything the server reads from its settings file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/payments/PaymentSettings.h"
#include "server/rules/RuleSettings.h"

namespace server {

struct PlayTimeSettings {
    // Off: every player counts as verified and unrestricted.
    bool realNameRequired = false;
    int adultAge = 18;
    // Total play time an unverified player gets before the real-name check
    // becomes the only way on.
    int guestTrialMinutes = 60;
    int minorWeekdayMinutes = 90;
    int minorWeekendMinutes = 180;
    // Hours of the local day in which minors and unverified players may not
    // play; start may be above end (a span across midnight).
    int curfewStartHour = 22;
    int curfewEndHour = 8;
    // Local time of the players the rules are written for.
    int utcOffsetMinutes = 480;
    // The client asks for the time every 60 s while it runs; a longer silence
    // is a pause and does not count as play.
    int activityGapSeconds = 150;
};

struct ServerSettings {
    std::string address = "127.0.0.1";
    int port = 8090;
    // Default: DefaultDatabasePath().
    std::filesystem::path databasePath = "game-server.db";
    // A libpq connection string ("postgresql://user@host:port/db" or
    // "host=... dbname=..."): the servers that name one database share it.
    // Empty: the SQLite file at databasePath.
    std::string postgresConnection;
    // Connections each server process keeps open to that database.
    int postgresPoolSize = 8;
    // "FULL" survives a power cut; "NORMAL" survives a crash of the process.
    std::string sqliteSynchronous = "FULL";
    std::string keyRequestNonce;
    std::string signingSecret;
    // Signs the identity provider's tokens; the server's alone, never shared
    // with a client. Empty: the SQLite server keeps one of its own beside its
    // database; a server left without one accepts no social or channel sign-in.
    std::string identitySecret;
    // Enciphers the cipher keys that servers sharing a PostgreSQL database
    // keep there; the same on each of them, and no default. Unused by the
    // SQLite store, which keeps its sessions in memory.
    std::string sessionKeySecret;
    int cipherTimestampWindowSeconds = 300;
    std::size_t maxBodyBytes = 1 << 20;
    // Threads that serve requests that have arrived whole.
    int workerThreads = 32;
    // A request must arrive whole, and an answer be taken, within this time.
    int requestDeadlineSeconds = 30;
    // A kept-alive connection with no new request is closed after this time.
    int keepAliveIdleSeconds = 20;
    int connectionsPerAddress = 64;
    // A session not used for this long ends; the client then fetches a new key.
    int sessionIdleSeconds = 3600;
    // A key that has not signed in within this time is dropped.
    int unsignedKeySeconds = 300;
    // Keys that have not signed in yet, per client address.
    int unsignedKeysPerAddress = 64;
    // Account password hashes computed at once (each takes 64 MB).
    int passwordHashesAtOnce = 2;
    // Benchmark-only plain echo route.
    bool benchEcho = false;
    // Answered by "setting" in this order, every value a text.
    std::vector<std::pair<std::string, std::string>> switches;
    PlayTimeSettings playTime;
    RuleSettings rules;
    PaymentSettings payments;
};

inline constexpr std::size_t kMinSessionKeySecret = 16;

struct SettingsResult {
    std::optional<ServerSettings> settings;
    std::string error;
};

// The database in the user's data folder: $XDG_DATA_HOME/woodcarver-server,
// else ~/.local/share/woodcarver-server, else the working folder.
std::filesystem::path DefaultDatabasePath();

// Relative paths in the text resolve against baseDir.
SettingsResult ParseSettings(std::string_view jsonText, const std::filesystem::path& baseDir);
SettingsResult LoadSettingsFile(const std::filesystem::path& file);

// The switch names the client reads, in the order they are answered.
const std::vector<std::pair<std::string, std::string>>& DefaultSwitches();

}  // namespace server
