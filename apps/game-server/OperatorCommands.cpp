/*
 * Lets an operator create a system mail or a gift code, or read a player's ledger, straight from
 * the command line. RunOperatorCommand splits the words into Options, opens the storage the
 * settings choose and hands both to the command's function. That function checks its options in
 * full before it calls the storage, so a refused command line writes nothing. The Read helpers
 * report through a problem text, which Usage prints with the command's own help. Exit status 2
 * means the command line was wrong, 1 that the tables, the storage or the request failed, and 0
 * that it was done.
 */
#include "OperatorCommands.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>

#include "server/codes/GiftCode.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageError.h"
#include "server/tables/GameTables.h"

namespace {

using server::ItemRecord;

// The keys double as the list of command names: IsOperatorCommand looks a word up here and "help"
// walks the map, which prints in alphabetical order. A new command needs an entry here as well as
// a branch in RunOperatorCommand.
const std::map<std::string, std::string>& Usages() {
    static const std::map<std::string, std::string> usages{
        {"mail",
         "mail (--uid N [--uid N ...] | --all) --title TEXT --content TEXT\n"
         "     [--title-zh-cn TEXT] [--content-zh-cn TEXT] [--title-zh-hk TEXT] [--content-zh-hk TEXT]\n"
         "     [--wood N] [--item ITEM:NUM ...] (--valid-days N | --valid-until UNIX-SECONDS)\n"
         "  A system mail for the named players (--all: every player there is now). The title and\n"
         "  content without a suffix are English; a player reads the language of the game, or\n"
         "  English where that text is empty. Wood and items are granted once, when claimed."},
        {"code",
         "code --code TEXT --name TEXT [--wood N] [--item ITEM:NUM ...]\n"
         "     (--valid-days N | --valid-until UNIX-SECONDS) [--uses N] [--channel N ...]\n"
         "  A gift code (4 to 32 letters and digits, matched without regard to case). Every player\n"
         "  may redeem it once; --uses limits the players in all (default: no limit); --channel\n"
         "  limits it to distribution channels (default: every channel). --name is the reward's title."},
        {"ledger",
         "ledger --uid N [--limit N]\n"
         "  The player's changes of wood and items, newest first (default: the last 50)."},
    };
    return usages;
}

// The command must be a key of Usages(), because at() throws for another name. "help" has no
// entry, so it must never get here.
int Usage(const std::string& command, const std::string& problem) {
    std::cerr << "game-server " << command << ": " << problem << "\nusage: game-server [--config FILE] [--db FILE] "
              << Usages().at(command) << "\n";
    return 2;
}

// The options of a command; every option takes one value and may repeat.
class Options {
public:
    bool Parse(const std::vector<std::string>& args, std::string& problem) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            // --all is the one option without a value. It is stored with an empty text so that Has
            // and Unknown treat it like the others.
            if (args[i] == "--all") {
                values_["--all"].push_back("");
                continue;
            }
            // An option must start with "--" and have a word after it. That word is taken as it
            // is, even when it begins with a dash, which lets "--channel -1" through. It also
            // means "--title --content Hi" makes "--content" the title and then stops at "Hi".
            if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size()) {
                problem = "unexpected " + args[i];
                return false;
            }
            values_[args[i]].push_back(args[i + 1]);
            ++i;
        }
        return true;
    }
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<std::string> One(const std::string& key) const {
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        // When an option is repeated the last value wins, and back() always has one because Parse
        // creates a key only while adding a value to it.
        return it->second.back();
    }
    // The values keep the order of the command line; an option that was not given yields an empty
    // list, so callers can loop without asking Has first.
    std::vector<std::string> All(const std::string& key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? std::vector<std::string>{} : it->second;
    }
    // Keys not in the list, so that a misspelt option is not ignored.
    std::optional<std::string> Unknown(std::initializer_list<const char*> known) const {
        // Returns the first stranger in the map's alphabetical order, not in the order typed.
        for (const auto& [key, value] : values_) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) return key;
        }
        return std::nullopt;
    }

private:
    std::map<std::string, std::vector<std::string>> values_;
};

// Reads a decimal whole number within min and max, both included. Empty text, a leading plus or
// space and a number too large for 64 bits all yield nothing. Callers pass bounds that fit in 32
// bits, which is what lets them narrow the result without loss.
std::optional<std::int64_t> Number(const std::string& text, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // has to be compared too: "12x" would otherwise pass as 12.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Largest wood or item count in one grant. It is below the 32-bit limit of 2147483647, so the
// casts in ReadItems and ReadWood keep the value.
constexpr std::int64_t kMaxAmount = 1000000000;

// --item ITEM:NUM, each an item of the tables and a positive count.
bool ReadItems(const Options& options, const server::GameTables& tables, std::vector<ItemRecord>& items,
               std::string& problem) {
    // The text is split at the first colon: "12:5" is item 12 five times, while "12:5:1" fails
    // because "5:1" is no number. An item named twice is added as two entries. On failure the
    // entries already read stay in items, so the caller must drop the record.
    for (const std::string& text : options.All("--item")) {
        const std::size_t colon = text.find(':');
        const auto id = colon == std::string::npos ? std::nullopt : Number(text.substr(0, colon), 1, INT32_MAX);
        const auto num = colon == std::string::npos ? std::nullopt : Number(text.substr(colon + 1), 1, kMaxAmount);
        if (!id || !num) {
            problem = "--item takes ITEM:NUM with a positive count, not " + text;
            return false;
        }
        // Checked against the game's tables so that a mistyped id is refused here rather than
        // stored in a reward.
        if (tables.ItemRow(static_cast<int>(*id)) == nullptr) {
            problem = "no item " + std::to_string(*id) + " in the item table";
            return false;
        }
        items.push_back({static_cast<std::int32_t>(*id), static_cast<std::int32_t>(*num)});
    }
    return true;
}

// Without --wood the caller's value is left as it was and the call succeeds. Zero is accepted,
// unlike for items.
bool ReadWood(const Options& options, std::int32_t& wood, std::string& problem) {
    if (const auto text = options.One("--wood")) {
        const auto value = Number(*text, 0, kMaxAmount);
        if (!value) {
            problem = "--wood takes a count from 0 to " + std::to_string(kMaxAmount);
            return false;
        }
        wood = static_cast<std::int32_t>(*value);
    }
    return true;
}

// Turns either form of the validity into one Unix time and insists on exactly one of them. The
// caller passes its own now, so the end is counted from the same second as the record's creation
// time.
bool ReadValidUntil(const Options& options, std::int64_t now, std::int64_t& until, std::string& problem) {
    if (const auto days = options.One("--valid-days")) {
        const auto value = Number(*days, 1, 3650);
        // Having --valid-until as well is an error even when the days are good, since neither
        // should silently win.
        if (!value || options.Has("--valid-until")) {
            problem = "give either --valid-days (1 to 3650) or --valid-until";
            return false;
        }
        // A day is 86400 seconds, so 7 days end 604800 seconds after now.
        until = now + *value * 86400;
        return true;
    }
    if (const auto text = options.One("--valid-until")) {
        // The lower bound of now + 1 refuses a time that has already come.
        const auto value = Number(*text, now + 1, INT32_MAX);
        if (!value) {
            problem = "--valid-until takes a Unix time in the future";
            return false;
        }
        until = *value;
        return true;
    }
    problem = "give --valid-days or --valid-until";
    return false;
}

// Prints the reason itself when loading fails and returns null, so callers just leave with status
// 1.
std::shared_ptr<const server::GameTables> Tables(const server::ServerSettings& settings) {
    std::string error;
    auto tables = server::GameTables::Load(settings.rules.tablesFolder, error);
    if (!tables) std::cerr << "game-server: " << error << "\n";
    return tables;
}

int MailCommand(const Options& options, const server::ServerSettings& settings, server::Storage& storage) {
    // Asked first, so that a misspelt option is reported before the tables are loaded.
    if (auto unknown = options.Unknown({"--uid", "--all", "--title", "--content", "--title-zh-cn", "--content-zh-cn",
                                        "--title-zh-hk", "--content-zh-hk", "--wood", "--item", "--valid-days",
                                        "--valid-until"})) {
        return Usage("mail", "unknown option " + *unknown);
    }
    const auto tables = Tables(settings);
    if (!tables) return 1;
    std::vector<std::int32_t> uids;
    for (const std::string& text : options.All("--uid")) {
        const auto uid = Number(text, 1, INT32_MAX);
        if (!uid) return Usage("mail", "bad --uid " + text);
        uids.push_back(static_cast<std::int32_t>(*uid));
    }
    // True when both or neither are given: no uids without --all compares true with true, and uids
    // with --all compares false with false. Past this line an empty uids list can only mean --all,
    // and that is how the storage is told to reach everyone.
    if (uids.empty() == !options.Has("--all")) return Usage("mail", "give --uid or --all");
    const std::int64_t now = Now();
    server::NewSystemMail mail;
    mail.createdAt = now;
    mail.title = {options.One("--title").value_or(""), options.One("--title-zh-cn").value_or(""),
                  options.One("--title-zh-hk").value_or("")};
    mail.content = {options.One("--content").value_or(""), options.One("--content-zh-cn").value_or(""),
                    options.One("--content-zh-hk").value_or("")};
    // The other languages may stay empty because English stands in for them, so English itself is
    // required.
    if (mail.title.english.empty() || mail.content.english.empty()) {
        return Usage("mail", "--title and --content (English) are needed");
    }
    std::string problem;
    // The checks run left to right and stop at the first failure, so problem holds the text of
    // that one.
    if (!ReadWood(options, mail.wood, problem) || !ReadItems(options, *tables, mail.items, problem) ||
        !ReadValidUntil(options, now, mail.validUntil, problem)) {
        return Usage("mail", problem);
    }
    const server::MailCreated created = storage.CreateSystemMail(mail, uids);
    std::cout << "mail " << created.id << " delivered to " << created.recipients << " player"
              << (created.recipients == 1 ? "" : "s") << ", valid until " << mail.validUntil << "\n";
    // The mail has been created by now and those who were found keep it. Status 1 only tells the
    // operator that some uids were missed, so running the same command again would send a second
    // mail to the rest. With --all there is no expected number to compare.
    if (!uids.empty() && created.recipients != static_cast<int>(uids.size())) {
        std::cerr << "game-server mail: " << uids.size() - static_cast<std::size_t>(created.recipients)
                  << " of the uids name no player\n";
        return 1;
    }
    return 0;
}

int CodeCommand(const Options& options, const server::ServerSettings& settings, server::Storage& storage) {
    if (auto unknown = options.Unknown(
            {"--code", "--name", "--wood", "--item", "--valid-days", "--valid-until", "--uses", "--channel"})) {
        return Usage("code", "unknown option " + *unknown);
    }
    const auto tables = Tables(settings);
    if (!tables) return 1;
    // The normalised form is what gets stored and printed, so it may differ from what was typed. A
    // missing --code takes the same path as a malformed one and gets the same message.
    const std::optional<std::string> code = server::NormaliseGiftCode(options.One("--code").value_or(""));
    if (!code) return Usage("code", "--code takes 4 to 32 letters and digits");
    const std::int64_t now = Now();
    server::GiftCodeRecord record;
    record.code = *code;
    record.name = options.One("--name").value_or("");
    record.createdAt = now;
    if (record.name.empty()) return Usage("code", "--name is needed");
    std::string problem;
    if (!ReadWood(options, record.wood, problem) || !ReadItems(options, *tables, record.items, problem) ||
        !ReadValidUntil(options, now, record.validUntil, problem)) {
        return Usage("code", problem);
    }
    // Tested after both readers have run, as either one may supply the reward. A mail has no such
    // rule and may carry text alone.
    if (record.wood == 0 && record.items.empty()) return Usage("code", "a code grants --wood or --item");
    // Without --uses the record keeps its own default for maxUses. Zero is refused, so it cannot
    // be typed to mean "no limit".
    if (const auto uses = options.One("--uses")) {
        const auto value = Number(*uses, 1, INT32_MAX);
        if (!value) return Usage("code", "--uses takes a positive count");
        record.maxUses = static_cast<std::int32_t>(*value);
    }
    // One bad channel refuses the whole code, because dropping it could leave the list empty,
    // which stands for every channel.
    for (const std::string& text : options.All("--channel")) {
        const auto channel = Number(text, -1, 1000);
        if (!channel) return Usage("code", "bad --channel " + text);
        record.channels.push_back(static_cast<std::int32_t>(*channel));
    }
    // A false result means the code is taken; other storage troubles arrive as StorageError and
    // are caught in RunOperatorCommand.
    if (!storage.CreateGiftCode(record)) {
        std::cerr << "game-server code: " << record.code << " exists already\n";
        return 1;
    }
    std::cout << "code " << record.code << " created, valid until " << record.validUntil << "\n";
    return 0;
}

// Gives the time in UTC, matching the ledger's heading, whatever the time zone of the machine. The
// text is 19 characters long, such as "1970-01-02 00:00:00" for 86400, and fits the buffer.
std::string LocalTime(std::int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

int LedgerCommand(const Options& options, server::Storage& storage) {
    if (auto unknown = options.Unknown({"--uid", "--limit"})) return Usage("ledger", "unknown option " + *unknown);
    // A missing --uid becomes an empty text, which Number refuses, so one test covers both a
    // missing and a bad uid.
    const auto uid = Number(options.One("--uid").value_or(""), 1, INT32_MAX);
    if (!uid) return Usage("ledger", "give --uid");
    // The default goes through the same parser as a typed limit.
    const auto limit = Number(options.One("--limit").value_or("50"), 1, 100000);
    if (!limit) return Usage("ledger", "--limit takes a count from 1 to 100000");
    // Looked up before the ledger so that an unknown player is an error and not an empty list.
    const auto player = storage.FindPlayer(static_cast<std::int32_t>(*uid));
    if (!player) {
        std::cerr << "game-server ledger: no player " << *uid << "\n";
        return 1;
    }
    std::cout << "player " << *uid << ": " << player->wood << " wood now\n"
              << "time (UTC)           what   amount  after  reason (about)\n";
    for (const server::LedgerRow& row : storage.LoadLedger(static_cast<std::int32_t>(*uid), static_cast<int>(*limit))) {
        // Item id 0 marks a row about wood. A negative amount prints its own minus, so only gains
        // need the sign added: a loss of 30 shows as -30 and a gain of 30 as +30.
        const std::string what = row.itemid == 0 ? "wood" : "item " + std::to_string(row.itemid);
        std::cout << LocalTime(row.at) << "  " << what << "  " << (row.amount > 0 ? "+" : "") << row.amount << "  "
                  << row.balanceAfter << "  " << row.reason << (row.ref.empty() ? "" : " (" + row.ref + ")")
                  << "\n";
    }
    return 0;
}

}  // namespace

bool IsOperatorCommand(const std::string& word) { return Usages().count(word) != 0 || word == "help"; }

// Expects a word that IsOperatorCommand accepted: whatever is not help, mail or code runs as the
// ledger.
int RunOperatorCommand(const std::string& command, const std::vector<std::string>& args,
                       const server::ServerSettings& settings) {
    // Answered before any database is opened, so help works without one.
    if (command == "help") {
        for (const auto& [name, usage] : Usages()) {
            if (args.empty() || args.front() == name) {
                std::cout << "game-server [--config FILE] [--db FILE] " << usage << "\n\n";
            }
        }
        return 0;
    }
    Options options;
    std::string problem;
    if (!options.Parse(args, problem)) return Usage(command, problem);
    // The try covers opening the storage as well as the command's own calls, so a database that
    // cannot be reached also ends with a message and status 1.
    try {
        std::unique_ptr<server::Storage> storage;
        // A PostgreSQL connection in the settings wins over the database file, so --db has no
        // effect while one is set.
        if (settings.postgresConnection.empty()) {
            storage = std::make_unique<server::SqliteStorage>(settings.databasePath, settings.sqliteSynchronous);
        } else {
            storage = std::make_unique<server::PostgresStorage>(settings.postgresConnection, 1);
        }
        if (command == "mail") return MailCommand(options, settings, *storage);
        if (command == "code") return CodeCommand(options, settings, *storage);
        return LedgerCommand(options, *storage);
    } catch (const server::StorageError& e) {
        std::cerr << "game-server " << command << ": " << e.what() << "\n";
        return 1;
    }
}
