#pragma once
// A thin layer over libpq: connections that run only prepared statements,
// their results, a small pool shared by the server's threads, and a
// transaction that rolls back unless committed. Failures throw StorageError.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/storage/StorageError.h"

struct pg_conn;
struct pg_result;

namespace server {

// A statement's name is how each connection knows it has prepared it.
struct PgStatement {
    const char* name;
    const char* sql;
};

// Parameters travel apart from the statement's text; bytes go in binary so
// that any byte string is kept exactly.
class PgParams {
public:
    PgParams& Add(std::int64_t value);
    PgParams& Add(std::string_view text);
    PgParams& AddBytes(std::string_view bytes);

private:
    friend class PgConnection;
    std::vector<std::string> values_;
    std::vector<int> formats_;
};

class PgResult {
public:
    explicit PgResult(pg_result* result);
    ~PgResult();
    PgResult(PgResult&& other) noexcept;
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;

    int Rows() const;
    // Rows an INSERT, UPDATE or DELETE touched.
    std::int64_t Affected() const;
    bool IsNull(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    std::string Text(int row, int column) const;
    // A bytea column, read back to the bytes stored.
    std::string Bytes(int row, int column) const;

private:
    pg_result* result_;
};

class PgConnection {
public:
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PgResult Run(const PgStatement& statement, const PgParams& params = {});
    // Plain commands without parameters (BEGIN, COMMIT, the schema).
    void Exec(const char* sql);
    bool Healthy() const;
    // Connected and outside any transaction: fit to lend again.
    bool Idle() const;
    // A fresh session after the server went away; statements are prepared again.
    void Reset();

private:
    pg_conn* conn_;
    std::unordered_set<std::string> prepared_;
};

// Thrown for errors the database asks the client to retry (a deadlock or a
// serialisation failure); the transaction was rolled back.
class PgRetry : public StorageError {
public:
    using StorageError::StorageError;
};

class PgPool {
public:
    PgPool(std::string conninfo, int size);

    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> connection);
        ~Lease();
        Lease(Lease&& other) noexcept : pool_(other.pool_), connection_(std::move(other.connection_)) {
            other.pool_ = nullptr;
        }
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection* operator->() { return connection_.get(); }
        PgConnection& operator*() { return *connection_; }

    private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    // Waits for a free connection; opens one while fewer than size exist.
    Lease Take();

private:
    void Give(std::unique_ptr<PgConnection> connection);

    std::string conninfo_;
    int size_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;
};

class PgTransaction {
public:
    explicit PgTransaction(PgConnection& connection);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void Commit();

private:
    PgConnection& connection_;
    bool done_ = false;
};

}  // namespace server
