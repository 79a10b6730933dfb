/*
 * Decides which storage the tests run on and supplies PostgreSQL databases for them. The
 * environment variable WOODCARVER_TEST_STORAGE makes the choice and may also name an existing
 * cluster; otherwise a private one is started on first use through the pg-cluster script and
 * stopped when the program ends. NewPostgresDatabase makes a separate database on that cluster and
 * returns its connection string, which DropPostgresDatabase later takes to remove it. OpenStorage
 * opens whichever store the settings describe.
 */
#include "StorageKind.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "server/storage/PostgresConnection.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"

namespace servertest {

namespace {

const std::string kScript = std::string(WOODCARVER_SOURCE_DIR) + "/scripts/pg-cluster";

std::string RunScript(const std::string& arguments, int& status) {
    // Error output is merged into the normal output, so a failed start can be reported with its
    // reason.
    const std::string command = "PG_CLUSTER_SOCKET_ONLY=1 " + kScript + " " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // The value from pclose is 0 only if the script ended with success. If the pipe cannot be
        // opened, status is -1, so callers need only compare with 0.
        status = pclose(pipe);
    } else {
        status = -1;
    }
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// A cluster started by this program, stopped when it ends.
class OwnCluster {
public:
    OwnCluster() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/game-server-pg-XXXXXX";
        if (!mkdtemp(pattern)) {
            error = "cannot make a folder for the cluster";
            return;
        }
        dir_ = pattern;
        // The cluster's own user must reach its folder inside.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
        int status = 0;
        // On success the script's output is itself the connection string, which is why RunScript
        // strips the line ends.
        const std::string output = RunScript("start " + (dir_ / "pg").string() + " 5432", status);
        if (status == 0) {
            url = output;
        } else {
            error = "the test cluster did not start: " + output;
        }
    }
    ~OwnCluster() {
        // An empty dir_ means that the folder was never made, so there is nothing to stop or
        // remove.
        if (dir_.empty()) return;
        int status = 0;
        if (!url.empty()) RunScript("stop " + (dir_ / "pg").string(), status);
        std::error_code ec;
        // The error code form is used because an exception must not leave a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string url;
    std::string error;

private:
    std::filesystem::path dir_;
};

bool ServerProgramsPresent() {
    for (const char* dir : {"/usr/lib/postgresql"}) {
        std::error_code ec;
        // With the error code given, a missing folder yields an empty loop instead of an
        // exception, and the answer is false.
        for (const auto& version : std::filesystem::directory_iterator(dir, ec)) {
            if (std::filesystem::exists(version.path() / "bin/pg_ctl")) return true;
        }
    }
    return false;
}

// The cluster's maintenance database, where new databases are made.
std::string ClusterUrl(std::string& why) {
    const char* kind = std::getenv("WOODCARVER_TEST_STORAGE");
    const std::string_view given = kind ? std::string_view(kind) : std::string_view();
    // What follows the nine characters of "postgres:" is taken as the connection string, so
    // "postgres:dbname=main" gives "dbname=main". A bare "postgres" or "postgres:" goes on to the
    // program's own cluster.
    if (given.starts_with("postgres:") && given.size() > 9) return std::string(given.substr(9));
    if (!ServerProgramsPresent()) {
        why = "the PostgreSQL server programs are not installed (scripts/setup installs them)";
        return {};
    }
    // Made at the first call that gets here and shared by the later ones. A failed start is not
    // tried again: each later call returns the same error and an empty url.
    static OwnCluster cluster;
    why = cluster.error;
    return cluster.url;
}

// Swaps the database named in a connection string for another.
std::string WithDatabase(const std::string& url, const std::string& database) {
    // Handles both forms of connection string. For key and value pairs, "host=/tmp dbname=main
    // user=x" with "test_1_1" becomes "host=/tmp dbname=test_1_1 user=x".
    const std::string key = "dbname=";
    if (const auto at = url.find(key); at != std::string::npos) {
        const auto end = url.find(' ', at);
        return url.substr(0, at) + key + database + (end == std::string::npos ? "" : url.substr(end));
    }
    const auto query = url.find('?');
    const auto slash = url.rfind('/', query);
    return url.substr(0, slash + 1) + database + (query == std::string::npos ? "" : url.substr(query));
}

// The counterpart of WithDatabase: it finds the name by the same rules, so a name put in by one is
// read back by the other.
std::string DatabaseOf(const std::string& url) {
    const std::string key = "dbname=";
    if (const auto at = url.find(key); at != std::string::npos) {
        const auto end = url.find(' ', at);
        return url.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    }
    const auto query = url.find('?');
    const auto slash = url.rfind('/', query) + 1;
    return url.substr(slash, query == std::string::npos ? std::string::npos : query - slash);
}

}  // namespace

StorageKind TestStorageKind() {
    const char* kind = std::getenv("WOODCARVER_TEST_STORAGE");
    // Matches both the bare word and the form with a connection string. An unset variable or
    // another value means SQLite.
    return kind && std::string_view(kind).starts_with("postgres") ? StorageKind::Postgres : StorageKind::Sqlite;
}

std::string NewPostgresDatabase(std::string& why) {
    const std::string cluster = ClusterUrl(why);
    // An empty result tells the caller that no cluster is to be had, and why holds the reason.
    if (cluster.empty()) return {};
    static std::atomic<int> counter{0};
    // Test processes run side by side on one cluster: the process id keeps their names apart.
    const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    server::PgConnection admin(cluster);
    admin.Exec(("CREATE DATABASE " + name).c_str());
    return WithDatabase(cluster, name);
}

void DropPostgresDatabase(const std::string& connection) {
    std::string why;
    const std::string cluster = ClusterUrl(why);
    if (cluster.empty()) return;
    server::PgConnection admin(cluster);
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail. IF EXISTS lets a database that is already gone pass without an error.
    admin.Exec(("DROP DATABASE IF EXISTS " + DatabaseOf(connection) + " WITH (FORCE)").c_str());
}

std::unique_ptr<server::Storage> OpenStorage(const server::ServerSettings& settings) {
    // The settings decide here, not the environment: a connection string means PostgreSQL, and an
    // empty one means the SQLite file.
    if (!settings.postgresConnection.empty()) {
        return std::make_unique<server::PostgresStorage>(settings.postgresConnection, 2);
    }
    return std::make_unique<server::SqliteStorage>(settings.databasePath, "NORMAL");
}

}  // namespace servertest
