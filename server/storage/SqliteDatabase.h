#pragma once
// A thin owner of one SQLite connection and its prepared statements. Values
// only ever reach SQL through bound parameters.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Indexes start at 1, as in SQL.
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::span<const std::uint8_t> bytes);

    // True while a row is there; false once the statement is done.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    bool IsNull(int column) const;

    // Clears the bindings and ends any open read, so that a finished query
    // holds no lock on the file.
    void Reset();

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when leaving the scope that used it.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : statement_(statement) { statement_.Reset(); }
    ~StatementUse() { statement_.Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    SqliteStatement* operator->() { return &statement_; }

private:
    SqliteStatement& statement_;
};

class SqliteDatabase {
public:
    // Opens or creates the file in WAL mode with the given synchronous level.
    SqliteDatabase(const std::filesystem::path& file, const std::string& synchronous);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Only for fixed statements of the schema, never for anything built from input.
    void Exec(const char* fixedSql);
    sqlite3* Handle() { return db_; }
    std::int64_t LastInsertRowId() const;
    int Changes() const;

private:
    sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE on construction; rolled back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteDatabase& db_;
    bool done_ = false;
};

}  // namespace server
