// The purchases' part of the SQLite store: the orders made for payment
// providers and one row for each purchase granted, claimed inside the game
// change that grants it, so that a purchase is granted exactly once.
#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageError.h"

namespace server {

namespace {

// Keeps payment orders and granted purchases, and adds up what a player spent in a month. Orders
// are created, found and marked paid by separate calls that each lock and run one statement. A
// grant goes another way: CommitLocked calls ClaimPurchaseLocked inside its own transaction. The
// two tables are not tied together here: marking an order paid adds no purchase, and claiming a
// purchase does not touch paid_at.
constexpr const char* kPaymentSchema = R"sql(
CREATE TABLE IF NOT EXISTS payment_orders (
  tran_id TEXT PRIMARY KEY,
  uid INTEGER NOT NULL REFERENCES players(uid),
  product_id TEXT NOT NULL,
  pay_method INTEGER NOT NULL,
  price_cents INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  paid_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS purchases (
  source TEXT NOT NULL,
  key TEXT NOT NULL,
  uid INTEGER NOT NULL REFERENCES players(uid),
  product_id TEXT NOT NULL,
  price_cents INTEGER NOT NULL,
  month INTEGER NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (source, key)
);
CREATE INDEX IF NOT EXISTS purchases_by_month ON purchases(uid, month);
)sql";

}  // namespace

struct SqliteStorage::PaymentStatements {
    explicit PaymentStatements(sqlite3* db)
        : insertOrder(db,
                      "INSERT INTO payment_orders (tran_id, uid, product_id, pay_method, price_cents, created_at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
          findOrder(db,
                    "SELECT uid, product_id, pay_method, price_cents, created_at, paid_at FROM payment_orders "
                    "WHERE tran_id = ?1"),
          payOrder(db, "UPDATE payment_orders SET paid_at = ?2 WHERE tran_id = ?1 AND paid_at = 0"),
          claim(db,
                "INSERT INTO purchases (source, key, uid, product_id, price_cents, month, at) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT DO NOTHING"),
          spent(db, "SELECT COALESCE(SUM(price_cents), 0) FROM purchases WHERE uid = ?1 AND month = ?2") {}

    SqliteStatement insertOrder, findOrder, payOrder, claim, spent;
};

void SqliteStorage::PaymentStatementsDeleter::operator()(PaymentStatements* statements) const { delete statements; }

// The tables come first, because the statements are prepared against them.
void SqliteStorage::OpenPaymentTables() {
    db_.Exec(kPaymentSchema);
    p_.reset(new PaymentStatements(db_.Handle()));
}

// A repeated tran_id or an unknown player throws StorageError. The order's paidAt is not written;
// paid_at starts at 0, meaning unpaid.
void SqliteStorage::CreateOrder(const PaymentOrder& order) {
    std::lock_guard lock(mutex_);
    StatementUse use(p_->insertOrder);
    use->Bind(1, order.tranId)
        .Bind(2, order.uid)
        .Bind(3, order.productId)
        .Bind(4, order.payMethod)
        .Bind(5, order.priceCents)
        .Bind(6, order.createdAt);
    use->Run();
}

std::optional<PaymentOrder> SqliteStorage::FindOrder(std::string_view tranId) {
    std::lock_guard lock(mutex_);
    StatementUse use(p_->findOrder);
    use->Bind(1, tranId);
    if (!use->Step()) return std::nullopt;
    PaymentOrder order;
    order.tranId = std::string(tranId);
    order.uid = static_cast<std::int32_t>(use->Int(0));
    order.productId = use->Text(1);
    order.payMethod = static_cast<std::int32_t>(use->Int(2));
    order.priceCents = static_cast<std::int32_t>(use->Int(3));
    order.createdAt = use->Int(4);
    order.paidAt = use->Int(5);
    return order;
}

// True only for the call that moves paid_at away from 0, so paidAt must not be 0. False covers
// both an unknown order and one already paid, whose first time is kept.
bool SqliteStorage::MarkOrderPaid(std::string_view tranId, std::int64_t paidAt) {
    std::lock_guard lock(mutex_);
    StatementUse use(p_->payOrder);
    use->Bind(1, tranId).Bind(2, paidAt);
    use->Run();
    return db_.Changes() == 1;
}

// Rows of 99 and 499 give 598; COALESCE turns the NULL sum of no rows into 0. The month must be
// numbered as it was in the claims.
std::int64_t SqliteStorage::PurchasedCents(std::int32_t uid, std::int32_t month) {
    std::lock_guard lock(mutex_);
    StatementUse use(p_->spent);
    use->Bind(1, uid).Bind(2, month);
    return use->Step() ? use->Int(0) : 0;
}

// The caller holds mutex_, has a transaction open and has checked that change.purchase is set.
// False means that this source and key were claimed before, by whichever player; the caller then
// refuses. If the change fails later, the claim is rolled back with it and can be made again.
bool SqliteStorage::ClaimPurchaseLocked(const GameChange& change) {
    const PurchaseClaim& claim = *change.purchase;
    StatementUse use(p_->claim);
    use->Bind(1, claim.source)
        .Bind(2, claim.key)
        .Bind(3, change.uid)
        .Bind(4, claim.productId)
        .Bind(5, claim.priceCents)
        .Bind(6, claim.month)
        .Bind(7, change.now);
    use->Run();
    return db_.Changes() == 1;
}

}  // namespace server
