/*
 * Sends SQL through libpq's blocking calls and turns failures into StorageError or PgRetry. A
 * thread takes a Lease from PgPool, may open a PgTransaction on the leased connection, and calls
 * Run with a PgStatement and its PgParams; the PgResult it gets back owns the libpq result and is
 * read by row and column. The transaction must end before its lease does, because the lease's
 * destructor hands the connection back and PgPool::Give keeps it only if it is idle.
 */
#include "server/storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

namespace server {

namespace {

std::string ErrorOf(pg_conn* conn) {
    std::string message = PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

// Throws when the result is an error; deadlocks and serialisation failures
// as PgRetry, so that the caller may run the transaction again.
void Check(pg_conn* conn, pg_result* result, const char* what) {
    // libpq gives a null result when it ran out of memory or could not send the command; the
    // message then comes from the connection. On success the result stays the caller's to clear,
    // on failure it is cleared here.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string message = result ? PQresultErrorMessage(result) : ErrorOf(conn);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // Points into the result, so the retry decision has to be made before PQclear.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const bool retry = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
    if (result) PQclear(result);
    const std::string text = std::string("database: ") + what + ": " + message;
    if (retry) throw PgRetry(text);
    throw StorageError(text);
}

}  // namespace

PgParams& PgParams::Add(std::int64_t value) {
    values_.push_back(std::to_string(value));
    formats_.push_back(0);
    return *this;
}

PgParams& PgParams::Add(std::string_view text) {
    values_.emplace_back(text);
    formats_.push_back(0);
    return *this;
}

PgParams& PgParams::AddBytes(std::string_view bytes) {
    values_.emplace_back(bytes);
    // Format 1 marks a binary parameter, for which the server needs the length that Run passes
    // along; format 0 is text ended by a zero byte.
    formats_.push_back(1);
    return *this;
}

PgResult::PgResult(pg_result* result) : result_(result) {}
PgResult::~PgResult() {
    if (result_) PQclear(result_);
}
PgResult::PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }

int PgResult::Rows() const { return PQntuples(result_); }

std::int64_t PgResult::Affected() const {
    const char* text = PQcmdTuples(result_);
    std::int64_t value = 0;
    if (text) std::from_chars(text, text + std::strlen(text), value);
    return value;
}

bool PgResult::IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

std::int64_t PgResult::Int(int row, int column) const {
    const char* text = PQgetvalue(result_, row, column);
    const int length = PQgetlength(result_, row, column);
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text, text + length, value);
    // The whole field must parse: "12" gives 12, while "12.5" throws, and so does a NULL, which
    // libpq returns as empty text.
    if (ec != std::errc() || ptr != text + length) throw StorageError("database: a number column holds no number");
    return value;
}

std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::string PgResult::Bytes(int row, int column) const {
    // Run asks for text results, so a bytea arrives escaped; libpq decodes it into memory of its
    // own, which PQfreemem must release.
    std::size_t length = 0;
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
    if (!bytes) throw StorageError("database: out of memory reading bytes");
    std::string value(reinterpret_cast<const char*>(bytes), length);
    PQfreemem(bytes);
    return value;
}

PgConnection::PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (!conn_) throw StorageError("database: out of memory connecting");
    if (PQstatus(conn_) != CONNECTION_OK) {
        // libpq's message names the host and the failure, never the password.
        const std::string message = ErrorOf(conn_);
        // The destructor does not run when a constructor throws, so the connection is closed here.
        PQfinish(conn_);
        throw StorageError("database: cannot connect: " + message);
    }
    // Notices (a table that exists already) are not errors.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(conn_); }

bool PgConnection::Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

bool PgConnection::Idle() const { return Healthy() && PQtransactionStatus(conn_) == PQTRANS_IDLE; }

void PgConnection::Reset() {
    // The new session knows none of the old prepared statements; a name left here would make Run
    // skip PQprepare and fail.
    prepared_.clear();
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) throw StorageError("database: cannot reconnect: " + ErrorOf(conn_));
}

void PgConnection::Exec(const char* sql) {
    pg_result* result = PQexec(conn_, sql);
    Check(conn_, result, "command");
    PQclear(result);
}

PgResult PgConnection::Run(const PgStatement& statement, const PgParams& params) {
    const int count = static_cast<int>(params.values_.size());
    if (!prepared_.contains(statement.name)) {
        pg_result* prepared = PQprepare(conn_, statement.name, statement.sql, count, nullptr);
        Check(conn_, prepared, statement.name);
        PQclear(prepared);
        // Noted after Check, so a statement that failed to prepare is tried again next time. Two
        // statements sharing a name would both run the SQL prepared first.
        prepared_.insert(statement.name);
    }
    std::vector<const char*> values(params.values_.size());
    std::vector<int> lengths(params.values_.size());
    for (std::size_t i = 0; i < params.values_.size(); ++i) {
        values[i] = params.values_[i].data();
        lengths[i] = static_cast<int>(params.values_[i].size());
    }
    pg_result* result =
        PQexecPrepared(conn_, statement.name, count, values.data(), lengths.data(), params.formats_.data(), 0);
    Check(conn_, result, statement.name);
    return PgResult(result);
}

// With a size of 0 Take would wait for ever, hence at least 1.
PgPool::PgPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size < 1 ? 1 : size) {}

PgPool::Lease::Lease(PgPool& pool, std::unique_ptr<PgConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

PgPool::Lease::~Lease() {
    if (pool_) pool_->Give(std::move(connection_));
}

PgPool::Lease PgPool::Take() {
    std::unique_ptr<PgConnection> connection;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        } else {
            // Counts lent, idle and still connecting ones. Raised under the lock before
            // connecting, so callers that connect at the same time outside it cannot pass size_.
            ++open_;
        }
    }
    try {
        if (!connection) {
            connection = std::make_unique<PgConnection>(conninfo_);
        } else if (!connection->Healthy()) {
            connection->Reset();
        }
    } catch (...) {
        {
            std::lock_guard lock(mutex_);
            // The failed connection gives up its place, and one waiter is woken to try in its
            // stead.
            --open_;
        }
        freed_.notify_one();
        throw;
    }
    return Lease(*this, std::move(connection));
}

void PgPool::Give(std::unique_ptr<PgConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        // One left inside a transaction it could not end is closed.
        if (connection && connection->Idle()) {
            idle_.push_back(std::move(connection));
        } else {
            --open_;
        }
    }
    freed_.notify_one();
}

PgTransaction::PgTransaction(PgConnection& connection) : connection_(connection) { connection_.Exec("BEGIN"); }

PgTransaction::~PgTransaction() {
    if (done_) return;
    try {
        connection_.Exec("ROLLBACK");
    } catch (const StorageError&) {
        // A connection that cannot roll back is reset before its next use.
    }
}

void PgTransaction::Commit() {
    // Set first, so that a COMMIT that throws is not followed by a ROLLBACK: a COMMIT the server
    // refuses has ended the transaction already.
    done_ = true;
    connection_.Exec("COMMIT");
}

}  // namespace server
