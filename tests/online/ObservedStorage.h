/*
 * Wraps another server::Storage and passes the account, player, slot, mail, gift code and payment
 * calls straight to it, so a test runs against real database behaviour. Only the cipher sessions
 * are treated differently: OpenSessions returns a table that reports back to this object. The game
 * server owns the wrapper and uses it on its own threads, while the test thread reads the recorded
 * keys and works the gates through a plain pointer. A hold is armed before the request it should
 * catch is sent, and it needs its matching release afterwards.
 */
#pragma once
// The real server's SQLite store with a window on the cipher sessions: which
// keys were issued and which key each enciphered request came with, and
// gates that hold the first key issue and the first enciphered request, so a
// test can choose the order in which answers reach the client.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "Gate.h"
#include "server/storage/Storage.h"

namespace onlinetest {

class ObservedStorage final : public server::Storage {
public:
    // Takes ownership of the inner store, which must not be null: the forwarding calls below use
    // it without a check.
    explicit ObservedStorage(std::unique_ptr<server::Storage> inner) : inner_(std::move(inner)) {}

    // Returned by value, so the test holds its own snapshot and can compare it while the server
    // goes on issuing keys.
    std::vector<engine::crypto::CipherKey> IssuedKeys() const;
    // The key id of every enciphered request, in the order they arrived.
    std::vector<engine::crypto::KeyId> RequestKeyIds() const;

    // The next key issue is answered only once ReleaseKeyIssue is called.
    void HoldNextKeyIssue();
    // Opens the gate without taking mutex_, so a release never has to wait for a thread that is
    // recording a key or reading the lists.
    void ReleaseKeyIssue() { keyGate_.Open(); }
    // The next enciphered request is served only once ReleaseRequest is called.
    void HoldNextRequest();
    void ReleaseRequest() { requestGate_.Open(); }

    // The inner store's sessions, seen through NoteIssued and NoteRequest.
    std::unique_ptr<server::SessionTable> OpenSessions(const server::SessionPolicy& policy) override;
    // From here down to PurchasedCents the calls are plain forwards: arguments, results and
    // exceptions pass unchanged, nothing is recorded and mutex_ is not taken, so any locking they
    // need is the inner store's own. A virtual function added to server::Storage needs a forward
    // here as well; one with a default body would otherwise run on this wrapper instead of on
    // inner_.
    bool ClaimPasswordHash(const server::Identity& identity, std::string_view passwordHash) override {
        return inner_->ClaimPasswordHash(identity, passwordHash);
    }
    std::optional<server::AccountRecord> FindAccount(const server::Identity& identity) override {
        return inner_->FindAccount(identity);
    }
    server::SignInRecord FindOrCreateAccount(const server::Identity& identity, std::string_view passwordHash,
                                             const server::NewPlayer& player) override {
        return inner_->FindOrCreateAccount(identity, passwordHash, player);
    }
    server::BindOutcome BindIdentity(std::int32_t uid, const server::Identity& identity, std::int64_t now) override {
        return inner_->BindIdentity(uid, identity, now);
    }
    std::optional<server::PlayerRecord> FindPlayer(std::int32_t uid) override { return inner_->FindPlayer(uid); }
    void SavePlayTime(std::int32_t uid, const server::PlayTime& playTime) override {
        inner_->SavePlayTime(uid, playTime);
    }
    void SaveRealName(std::int32_t uid, const server::RealNameState& realName) override {
        inner_->SaveRealName(uid, realName);
    }
    std::vector<server::ItemRecord> LoadItems(std::int32_t uid) override { return inner_->LoadItems(uid); }
    bool SaveSlot(std::int32_t uid, int slot, std::string_view text, std::int64_t clientTime,
                  std::int64_t now) override {
        return inner_->SaveSlot(uid, slot, text, clientTime, now);
    }
    server::SlotTexts LoadSlots(std::int32_t uid) override { return inner_->LoadSlots(uid); }
    bool HasSavedSlots(std::int32_t uid) override { return inner_->HasSavedSlots(uid); }

    std::optional<server::GameState> LoadGameState(std::int32_t uid) override { return inner_->LoadGameState(uid); }
    std::string LoadSlot(std::int32_t uid, int slot) override { return inner_->LoadSlot(uid, slot); }
    std::optional<std::string> FindReply(std::int32_t uid, std::string_view endpoint, std::int64_t reqTime) override {
        return inner_->FindReply(uid, endpoint, reqTime);
    }
    bool IsSold(std::int32_t uid, const server::SoldGoods& goods, std::int64_t now) override {
        return inner_->IsSold(uid, goods, now);
    }
    server::ChangeResult CommitGameChange(const server::GameChange& change) override {
        return inner_->CommitGameChange(change);
    }
    server::MailCreated CreateSystemMail(const server::NewSystemMail& mail,
                                         const std::vector<std::int32_t>& uids) override {
        return inner_->CreateSystemMail(mail, uids);
    }
    std::vector<server::SystemMailRecord> LoadSystemMails(std::int32_t uid, std::int64_t now) override {
        return inner_->LoadSystemMails(uid, now);
    }
    bool CreateGiftCode(const server::GiftCodeRecord& code) override { return inner_->CreateGiftCode(code); }
    std::optional<server::GiftCodeRecord> FindGiftCode(std::string_view code) override {
        return inner_->FindGiftCode(code);
    }
    bool HasUsedGiftCode(std::int32_t uid, std::string_view code) override {
        return inner_->HasUsedGiftCode(uid, code);
    }
    std::vector<server::LedgerRow> LoadLedger(std::int32_t uid, int limit) override {
        return inner_->LoadLedger(uid, limit);
    }
    void CreateOrder(const server::PaymentOrder& order) override { inner_->CreateOrder(order); }
    std::optional<server::PaymentOrder> FindOrder(std::string_view tranId) override {
        return inner_->FindOrder(tranId);
    }
    bool MarkOrderPaid(std::string_view tranId, std::int64_t paidAt) override {
        return inner_->MarkOrderPaid(tranId, paidAt);
    }
    std::int64_t PurchasedCents(std::int32_t uid, std::int32_t month) override {
        return inner_->PurchasedCents(uid, month);
    }

private:
    // Nested so that it may call the private NoteIssued and NoteRequest, which keeps the recording
    // out of the public interface.
    class ObservedSessions;
    void NoteIssued(const server::CipherSession& session);
    void NoteRequest(const engine::crypto::KeyId& keyId);

    std::unique_ptr<server::Storage> inner_;
    // Mutable because the const readers IssuedKeys and RequestKeyIds need the lock too.
    mutable std::mutex mutex_;
    // Both lists live as long as this wrapper. OnlineTest::StartServer builds a new one each time,
    // so after a restart they hold only what the new server issued and received, though the
    // database is the same.
    std::vector<engine::crypto::CipherKey> issued_;
    std::vector<engine::crypto::KeyId> requests_;
    // Both holds start off, so a test that never arms one runs without waiting at a gate.
    bool holdKey_ = false;
    bool holdRequest_ = false;
    // Two separate gates, so a test can let the key answer go while an enciphered request stays
    // held, or the other way round.
    Gate keyGate_;
    Gate requestGate_;
};

}  // namespace onlinetest
