#include "server/storage/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/storage/StorageError.h"

namespace server {

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StorageError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no connection"));
}

// The file holds every player's saves and account hashes: only its owner
// may read it. SQLite gives its log files the mode of the database file.
void MakePrivateFile(const std::filesystem::path& file) {
    // Never open and close a database file that may already be open: closing
    // any descriptor of a file drops every lock this process holds on it, the
    // locks of SQLite's other connections here included. A file that exists is
    // narrowed by its path; only a new one is created here.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if ((info.st_mode & 077) != 0) ::chmod(file.c_str(), 0600);
    } else {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);  // otherwise sqlite3_open reports the reason
    }
    // Log files left by an older run keep their own mode.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = file.string() + suffix;
        struct stat companionInfo {};
        if (::stat(companion.c_str(), &companionInfo) == 0 && (companionInfo.st_mode & 077) != 0) {
            ::chmod(companion.c_str(), 0600);
        }
    }
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK) {
        Fail(db_, "prepare");
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // An empty view may carry no pointer; SQLite would store NULL for it.
    static const char kEmpty[] = "";
    const char* data = text.empty() ? kEmpty : text.data();
    if (sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes) {
    if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "step");
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr) return {};
    return std::vector<std::uint8_t>(data, data + size);
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, const std::string& synchronous) {
    MakePrivateFile(file);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    Exec("PRAGMA journal_mode=WAL");
    Exec(synchronous == "NORMAL" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    Exec("PRAGMA foreign_keys=ON");
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

void SqliteDatabase::Exec(const char* fixedSql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, fixedSql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError(std::string("exec: ") + text);
    }
}

std::int64_t SqliteDatabase::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::Changes() const { return sqlite3_changes(db_); }

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
    if (!done_) {
        try {
            db_.Exec("ROLLBACK");
        } catch (const StorageError&) {
            // A failed rollback leaves SQLite to undo the transaction itself.
        }
    }
}

void SqliteTransaction::Commit() {
    db_.Exec("COMMIT");
    done_ = true;
}

}  // namespace server
