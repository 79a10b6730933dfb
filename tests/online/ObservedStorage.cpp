/*
 * Wraps the server's session table to record issued keys and the key ids of incoming requests, and
 * can hold one server thread at a gate until the test releases it. Server threads write the lists
 * while the test reads them, so lists and hold flags share one mutex. A hold must be armed before
 * the action it should catch.
 */
#include "ObservedStorage.h"

#include <utility>

namespace onlinetest {

std::vector<engine::crypto::CipherKey> ObservedStorage::IssuedKeys() const {
    // Returns a copy made under the lock, so the test can read it while server threads add more.
    std::lock_guard lock(mutex_);
    return issued_;
}

std::vector<engine::crypto::KeyId> ObservedStorage::RequestKeyIds() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ObservedStorage::HoldNextKeyIssue() {
    std::lock_guard lock(mutex_);
    // The gate closes before the flag is set, both under the lock, so a thread that takes the flag
    // finds the gate closed.
    keyGate_.Close();
    holdKey_ = true;
}

void ObservedStorage::HoldNextRequest() {
    std::lock_guard lock(mutex_);
    requestGate_.Close();
    holdRequest_ = true;
}

// Owns the real table and forwards each call to it. It keeps a reference to the storage, which
// must outlive it.
class ObservedStorage::ObservedSessions final : public server::SessionTable {
public:
    ObservedSessions(ObservedStorage& owner, std::unique_ptr<server::SessionTable> inner)
        : owner_(owner), inner_(std::move(inner)) {}

    bool TryIssue(const server::CipherSession& session, const std::string& address, std::int64_t now) override {
        if (!inner_->TryIssue(session, address, now)) return false;
        // Reached only for accepted sessions. A held thread waits with the session already in the
        // inner table but its success not yet returned.
        owner_.NoteIssued(session);
        return true;
    }
    std::optional<server::CipherSession> FindLive(const engine::crypto::KeyId& keyId, std::int64_t now) override {
        // Noted before the lookup, so ids without a live session are recorded too, and a held
        // request hasn't been looked up yet.
        owner_.NoteRequest(keyId);
        return inner_->FindLive(keyId, now);
    }
    Admission Admit(const engine::crypto::KeyId& keyId, std::uint64_t nonceTag, std::int64_t now) override {
        return inner_->Admit(keyId, nonceTag, now);
    }
    void SignedIn(const engine::crypto::KeyId& keyId, std::int32_t uid) override { inner_->SignedIn(keyId, uid); }
    void NoteSave(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) override {
        inner_->NoteSave(keyId, slot, reqTime);
    }
    bool SavedNewer(const engine::crypto::KeyId& keyId, int slot, std::int64_t reqTime) override {
        return inner_->SavedNewer(keyId, slot, reqTime);
    }

private:
    ObservedStorage& owner_;
    std::unique_ptr<server::SessionTable> inner_;
};

std::unique_ptr<server::SessionTable> ObservedStorage::OpenSessions(const server::SessionPolicy& policy) {
    return std::make_unique<ObservedSessions>(*this, inner_->OpenSessions(policy));
}

void ObservedStorage::NoteIssued(const server::CipherSession& session) {
    bool hold = false;
    {
        std::lock_guard lock(mutex_);
        issued_.push_back(session.key);
        // Reads and clears the flag in one step under the lock, so a hold catches one thread only.
        hold = std::exchange(holdKey_, false);
    }
    if (hold) keyGate_.Pass();
}

void ObservedStorage::NoteRequest(const engine::crypto::KeyId& keyId) {
    bool hold = false;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(keyId);
        hold = std::exchange(holdRequest_, false);
    }
    // Waits after the lock is released; otherwise the held thread would block the test's reads and
    // other requests.
    if (hold) requestGate_.Pass();
}

}  // namespace onlinetest
