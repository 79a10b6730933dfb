#include "ObservedStorage.h"

#include <utility>

namespace onlinetest {

std::vector<engine::crypto::CipherKey> ObservedStorage::IssuedKeys() const {
    std::lock_guard lock(mutex_);
    return issued_;
}

std::vector<engine::crypto::KeyId> ObservedStorage::RequestKeyIds() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ObservedStorage::HoldNextKeyIssue() {
    std::lock_guard lock(mutex_);
    keyGate_.Close();
    holdKey_ = true;
}

void ObservedStorage::HoldNextRequest() {
    std::lock_guard lock(mutex_);
    requestGate_.Close();
    holdRequest_ = true;
}

void ObservedStorage::PutSession(const server::CipherSession& session) {
    inner_->PutSession(session);
    bool hold = false;
    {
        std::lock_guard lock(mutex_);
        issued_.push_back(session.key);
        hold = std::exchange(holdKey_, false);
    }
    if (hold) keyGate_.Pass();
}

std::optional<server::CipherSession> ObservedStorage::FindSession(const engine::crypto::KeyId& keyId) {
    bool hold = false;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(keyId);
        hold = std::exchange(holdRequest_, false);
    }
    if (hold) requestGate_.Pass();
    return inner_->FindSession(keyId);
}

}  // namespace onlinetest
