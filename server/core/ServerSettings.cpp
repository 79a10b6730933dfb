/*
 * Turns a JSON settings text into a ServerSettings value, or into one error text and no settings.
 * Defaults stay where a key is absent; Reader checks type and range, and remembers the first
 * failure and the keys asked for, so misspelt names can be refused afterwards. Once the keys are
 * read, checks that span several settings run, and the database path is worked out last. The file
 * loader reads the bytes, passes the file's directory for relative paths and puts the file name
 * before an error.
 */
#include "server/core/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace server {

namespace {

using nlohmann::json;

// Reads the keys of one JSON object into variables that already hold their defaults. The first
// failure sticks and makes later reads leave their variables alone, so a caller can read a whole
// section and look at Error once. Keys are noted before a read can return early, because
// RefuseUnknownKeys takes whatever was not asked for as a mistake. Holds a reference, so the
// object must outlive it.
class Reader {
public:
    Reader(const json& object, std::string prefix) : object_(object), prefix_(std::move(prefix)) {}

    // Both bounds are allowed. With the prefix "playTime." and an adultAge of 200, the error
    // reads: setting "playTime.adultAge" must be an integer from 1 to 150. The variable then keeps
    // its default.
    void Int(const char* key, int& value, int min, int max) {
        seen_.insert(key);
        if (!error_.empty() || !object_.contains(key)) return;
        const json& v = object_.at(key);
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
            Fail(key, "an integer from " + std::to_string(min) + " to " + std::to_string(max));
            return;
        }
        value = v.get<int>();
    }

    // Goes through Int with a copy of the default, which comes back unchanged if the key is absent
    // or wrong. The default and both bounds must therefore fit an int.
    void Size(const char* key, std::size_t& value, long long min, long long max) {
        int asInt = static_cast<int>(value);
        Int(key, asInt, static_cast<int>(min), static_cast<int>(max));
        value = static_cast<std::size_t>(asInt);
    }

    void Bool(const char* key, bool& value) {
        seen_.insert(key);
        if (!error_.empty() || !object_.contains(key)) return;
        const json& v = object_.at(key);
        if (!v.is_boolean()) return Fail(key, "true or false");
        value = v.get<bool>();
    }

    void Text(const char* key, std::string& value) {
        seen_.insert(key);
        if (!error_.empty() || !object_.contains(key)) return;
        const json& v = object_.at(key);
        if (!v.is_string()) return Fail(key, "a text");
        value = v.get<std::string>();
    }

    // Null means absent or wrong; only Error tells the two apart. The pointer leads into the
    // object being read.
    const json* Object(const char* key) {
        seen_.insert(key);
        if (!error_.empty() || !object_.contains(key)) return nullptr;
        const json& v = object_.at(key);
        if (!v.is_object()) {
            Fail(key, "an object");
            return nullptr;
        }
        return &v;
    }

    // A misspelt key would otherwise be silently ignored.
    void RefuseUnknownKeys() {
        // Call this after the last read, or keys not yet asked for are refused.
        if (!error_.empty()) return;
        for (const auto& [key, value] : object_.items()) {
            if (!seen_.contains(key)) {
                error_ = "unknown setting \"" + prefix_ + key + "\"";
                return;
            }
        }
    }

    void Fail(const std::string& key, const std::string& expected) {
        if (error_.empty()) error_ = "setting \"" + prefix_ + key + "\" must be " + expected;
    }

    const std::string& Error() const { return error_; }

private:
    const json& object_;
    std::string prefix_;
    std::set<std::string> seen_;
    std::string error_;
};

bool IsSeventeenLetters(const std::string& nonce) {
    return nonce.size() == 17 && std::all_of(nonce.begin(), nonce.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

}  // namespace

// Looks at XDG_DATA_HOME, then HOME, and takes either only as an absolute path: with the first
// unset and HOME=/srv the base is /srv/.local/share. With neither, the bare file name is left
// relative to the working directory.
std::filesystem::path DefaultDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome != nullptr && *dataHome == '/') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return "game-server.db";
    }
    return base / "woodcarver-server" / "game-server.db";
}

// Also the list of permitted names: ParseSettings overrides values in a copy of it and refuses a
// switch that is not here.
const std::vector<std::pair<std::string, std::string>>& DefaultSwitches() {
    static const std::vector<std::pair<std::string, std::string>> switches{
        {"encypt", "1"},      {"in_review", "0"},   {"server_status", "1"}, {"maintain_notice", ""},
        {"old_ver", "0"},     {"invite_test", "0"}, {"iap", "0"},           {"iap_ios", "0"},
        {"iap_android", "0"}, {"openseason2", "1"},
    };
    return switches;
}

// Errors in top-level keys surface only near the end, but r.Object returns null after one, so the
// sections in between are skipped and the first error is the one reported.
SettingsResult ParseSettings(std::string_view jsonText, const std::filesystem::path& baseDir) {
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return {std::nullopt, "settings are not a JSON object"};

    ServerSettings s;
    s.switches = DefaultSwitches();
    Reader r(root, "");
    r.Text("address", s.address);
    r.Int("port", s.port, 0, 65535);
    std::string database;
    r.Text("databasePath", database);
    // An absent path means the default place, while an empty one is refused further down, and the
    // string alone could not tell them apart.
    const bool databaseNamed = root.contains("databasePath");
    r.Text("sqliteSynchronous", s.sqliteSynchronous);
    r.Text("postgresConnection", s.postgresConnection);
    r.Int("postgresPoolSize", s.postgresPoolSize, 1, 256);
    r.Text("keyRequestNonce", s.keyRequestNonce);
    r.Text("signingSecret", s.signingSecret);
    r.Text("identitySecret", s.identitySecret);
    r.Text("sessionKeySecret", s.sessionKeySecret);
    r.Int("cipherTimestampWindowSeconds", s.cipherTimestampWindowSeconds, 1, 86400);
    r.Size("maxBodyBytes", s.maxBodyBytes, 1024, 64 << 20);
    r.Int("workerThreads", s.workerThreads, 1, 1024);
    r.Int("requestDeadlineSeconds", s.requestDeadlineSeconds, 1, 3600);
    r.Int("keepAliveIdleSeconds", s.keepAliveIdleSeconds, 1, 3600);
    r.Int("connectionsPerAddress", s.connectionsPerAddress, 1, 1 << 20);
    r.Int("sessionIdleSeconds", s.sessionIdleSeconds, 60, 30 * 86400);
    r.Int("unsignedKeySeconds", s.unsignedKeySeconds, 10, 86400);
    r.Int("unsignedKeysPerAddress", s.unsignedKeysPerAddress, 1, 1 << 20);
    r.Int("passwordHashesAtOnce", s.passwordHashesAtOnce, 1, 64);
    r.Bool("benchEcho", s.benchEcho);

    if (const json* switches = r.Object("switches")) {
        for (const auto& [key, value] : switches->items()) {
            auto known = std::find_if(s.switches.begin(), s.switches.end(),
                                      [&key = key](const auto& entry) { return entry.first == key; });
            if (known == s.switches.end()) return {std::nullopt, "unknown switch \"" + key + "\""};
            if (!value.is_string()) return {std::nullopt, "switch \"" + key + "\" must be a text"};
            known->second = value.get<std::string>();
        }
    }

    if (const json* playTime = r.Object("playTime")) {
        PlayTimeSettings& p = s.playTime;
        // A Reader of its own, so its error and unknown keys must be checked here; r knows nothing
        // of them.
        Reader pr(*playTime, "playTime.");
        pr.Bool("realNameRequired", p.realNameRequired);
        pr.Int("adultAge", p.adultAge, 1, 150);
        pr.Int("guestTrialMinutes", p.guestTrialMinutes, 0, 1 << 20);
        pr.Int("minorWeekdayMinutes", p.minorWeekdayMinutes, 0, 1440);
        pr.Int("minorWeekendMinutes", p.minorWeekendMinutes, 0, 1440);
        pr.Int("curfewStartHour", p.curfewStartHour, 0, 24);
        pr.Int("curfewEndHour", p.curfewEndHour, 0, 24);
        pr.Int("utcOffsetMinutes", p.utcOffsetMinutes, -14 * 60, 14 * 60);
        pr.Int("activityGapSeconds", p.activityGapSeconds, 1, 86400);
        pr.RefuseUnknownKeys();
        if (!pr.Error().empty()) return {std::nullopt, pr.Error()};
    }
    if (const json* rules = r.Object("rules")) {
        std::string error = ParseRuleSettings(*rules, baseDir, s.rules);
        if (!error.empty()) return {std::nullopt, error};
    }
    if (const json* payments = r.Object("payments")) {
        std::string error = ParsePaymentSettings(*payments, s.payments);
        if (!error.empty()) return {std::nullopt, error};
    }
    r.RefuseUnknownKeys();
    // Must come before the checks below: a key of the wrong type leaves its default in place, and
    // those checks would then judge that default instead of what was written.
    if (!r.Error().empty()) return {std::nullopt, r.Error()};

    // Both are shared with the client's build and have no default.
    if (!root.contains("keyRequestNonce")) {
        return {std::nullopt, "the settings must name \"keyRequestNonce\" (the client's 17-letter key request nonce)"};
    }
    if (!root.contains("signingSecret")) {
        return {std::nullopt, "the settings must name \"signingSecret\" (the client's key request signing secret)"};
    }
    if (!IsSeventeenLetters(s.keyRequestNonce)) {
        return {std::nullopt, "setting \"keyRequestNonce\" must be 17 ASCII letters"};
    }
    if (s.signingSecret.size() < 16) {
        return {std::nullopt, "setting \"signingSecret\" must be at least 16 characters"};
    }
    if (!s.identitySecret.empty() && s.identitySecret.size() < 16) {
        return {std::nullopt, "setting \"identitySecret\" must be empty or at least 16 characters"};
    }
    // Tokens signed by one server must hold on every other.
    if (!s.postgresConnection.empty() && s.identitySecret.empty()) {
        return {std::nullopt, "servers sharing \"postgresConnection\" must name the same \"identitySecret\""};
    }
    if (!s.sessionKeySecret.empty() && s.sessionKeySecret.size() < kMinSessionKeySecret) {
        return {std::nullopt, "setting \"sessionKeySecret\" must be empty or at least 16 characters"};
    }
    // Sessions live in the shared database, their keys enciphered with it.
    if (!s.postgresConnection.empty() && s.sessionKeySecret.empty()) {
        return {std::nullopt,
                "servers sharing \"postgresConnection\" must name the same \"sessionKeySecret\" (16 characters "
                "or more): it enciphers the cipher keys kept in the database"};
    }
    if (s.sqliteSynchronous != "FULL" && s.sqliteSynchronous != "NORMAL") {
        return {std::nullopt, "setting \"sqliteSynchronous\" must be \"FULL\" or \"NORMAL\""};
    }
    // A relative path given in the settings is taken from baseDir, not the working directory:
    // data/game.db under /etc/game becomes /etc/game/data/game.db. The default path is not joined
    // to baseDir.
    if (!databaseNamed) {
        s.databasePath = DefaultDatabasePath();
    } else {
        if (database.empty()) return {std::nullopt, "setting \"databasePath\" must not be empty"};
        s.databasePath = std::filesystem::path(database);
        if (s.databasePath.is_relative()) s.databasePath = baseDir / s.databasePath;
    }
    return {std::move(s), ""};
}

// An empty file reaches ParseSettings as an empty text and fails as not being a JSON object. For a
// bare file name parent_path is empty, so a relative database path then follows the working
// directory.
SettingsResult LoadSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read settings file " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    SettingsResult result = ParseSettings(text.str(), file.parent_path());
    if (!result.settings) result.error = file.string() + ": " + result.error;
    return result;
}

}  // namespace server
