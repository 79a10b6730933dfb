/*
 * Checks the manager that locks UI input, both through the event bus and through direct ProcessMsg
 * calls. Bus events change two separate flags, whereas the lock on a single object is driven by
 * messages that carry the object. Those messages must go to ProcessMsg, because sending one over
 * the bus leaves the manager unchanged. Refused requests show up in the log, so the tests read the
 * captured lines along with the manager's state.
 */
#include <memory>

#include "devtools/DevtoolsTest.h"
#include "devtools/inputlock/UIEventLockManager.h"
#include "engine/base/LogSink.h"
#include "framework/events/KEventSystem.h"

namespace {

class InputLockTest : public devtoolstest::DevtoolsTest {
protected:
    void SetUp() override {
        // The base setup has to run first, since it registers the components before the manager's
        // instance is asked for.
        DevtoolsTest::SetUp();
        manager = UIEventLockManager::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null manager.
        ASSERT_NE(manager, nullptr);
    }

    static engine::Payload Lock(engine::GameObject* object) {
        auto msg = std::make_shared<UILockObjEventMsg>();
        msg->LockedObj = object;
        return {msg};
    }
    // Returns the message itself and not a payload, so that a test can look at UnlockedObj after
    // the manager has processed it.
    static std::shared_ptr<UIUnlockObjEventMsg> UnlockMsg(engine::GameObject* object) {
        auto msg = std::make_shared<UIUnlockObjEventMsg>();
        msg->UnlockedObj = object;
        return msg;
    }

    UIEventLockManager* manager = nullptr;
};

TEST_F(InputLockTest, BusMessagesSetAndClearTheLocks) {
    EXPECT_FALSE(manager->Lock());
    EXPECT_FALSE(manager->LockBtnOnClick());
    engine::LogCapture log;

    // An event with the flags expected after it. A null line means that the manager must ignore
    // the event and log nothing.
    struct Step {
        UIFilterEvent id;
        bool lock;
        bool lockBtn;
        const char* line;
    };
    // The steps share one manager, so each row builds on the state left by the row before. UnLock
    // clears the first flag only: the button flag raised by DelayLock stays up to the end.
    const Step steps[] = {
        {UIFilterEvent::Lock, true, false, "Lock"},
        {UIFilterEvent::DelayLock, true, true, "receive"},
        {UIFilterEvent::UnLock, false, true, "UnLock"},
        {UIFilterEvent::Began, false, true, nullptr},  // not listened to
    };
    for (const Step& step : steps) {
        log.Clear();
        KEventSystem::SendEvent(step.id);
        EXPECT_EQ(manager->Lock(), step.lock) << ToString(step.id);
        EXPECT_EQ(manager->LockBtnOnClick(), step.lockBtn) << ToString(step.id);
        if (step.line) {
            // A handled event logs its numeric id first and then its own line, with nothing else
            // in between.
            EXPECT_EQ(log.Texts(), (std::vector<std::string>{std::to_string(static_cast<int>(step.id)), step.line}));
        } else {
            EXPECT_TRUE(log.Texts().empty());
        }
    }
}

TEST_F(InputLockTest, ObjectLocksArriveOnlyThroughProcessMsg) {
    engine::GameObject* button = engine::GameObject::Create("Button");
    // Sent over the bus, the event has no effect on the locked object; an equal message given to
    // ProcessMsg below takes the lock.
    KEventSystem::SendEvent(UIFilterEvent::LockObjEvent, Lock(button));
    EXPECT_EQ(manager->LockedObj(), nullptr);

    manager->ProcessMsg(static_cast<int>(UIFilterEvent::LockObjEvent), Lock(button));
    EXPECT_EQ(manager->LockedObj(), button);
}

TEST_F(InputLockTest, OneObjectAtATime) {
    engine::GameObject* first = engine::GameObject::Create("First");
    engine::GameObject* second = engine::GameObject::Create("Second");
    const int lockId = static_cast<int>(UIFilterEvent::LockObjEvent);
    const int unlockId = static_cast<int>(UIFilterEvent::UnlockObjEvent);
    engine::LogCapture log;

    manager->ProcessMsg(lockId, Lock(first));
    // Locking the same object twice is reported as an error, and so is locking another one while
    // the first is held. Neither changes the holder.
    manager->ProcessMsg(lockId, Lock(first));
    EXPECT_TRUE(log.Contains("error: curLockedObj is already seted"));
    manager->ProcessMsg(lockId, Lock(second));
    EXPECT_TRUE(log.Contains("error: pre obj need unlocked"));
    EXPECT_EQ(manager->LockedObj(), first);

    auto wrong = UnlockMsg(second);
    // An unlock that names the wrong object is refused, and its message keeps the object.
    manager->ProcessMsg(unlockId, {wrong});
    EXPECT_EQ(manager->LockedObj(), first);
    EXPECT_EQ(wrong->UnlockedObj.Get(), second);

    auto right = UnlockMsg(first);
    // On success the manager also clears UnlockedObj in the message, so the sender can tell the
    // two outcomes apart.
    manager->ProcessMsg(unlockId, {right});
    EXPECT_EQ(manager->LockedObj(), nullptr);
    EXPECT_EQ(right->UnlockedObj.Get(), nullptr);

    log.Clear();
    manager->ProcessMsg(unlockId, {UnlockMsg(first)});
    EXPECT_TRUE(log.Contains("error: curLockedObj is already unlocked"));

    // After the unlock another object may take the lock.
    manager->ProcessMsg(lockId, Lock(second));
    EXPECT_EQ(manager->LockedObj(), second);
}

TEST_F(InputLockTest, LockedObjectReadsNullOnceDestroyed) {
    engine::GameObject* button = engine::GameObject::Create("Button");
    manager->ProcessMsg(static_cast<int>(UIFilterEvent::LockObjEvent), Lock(button));
    engine::Destroy(button);
    // No unlock is sent here. The manager's reference has to read as null by itself after the
    // object is gone, which a plain pointer could not do.
    Step();
    EXPECT_EQ(manager->LockedObj(), nullptr);
}

}  // namespace
