#pragma once
// The process-wide event bus. Delivery is synchronous, in registration
// order. A handler may add or remove handlers, send further events or empty
// the bus while it is being called: a removed handler is never called again,
// one added for the id being sent is still called in that send, and nothing
// the walk stands on is freed under it.
#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/util/Payload.h"
#include "framework/events/EventId.h"
#include "framework/events/OnEvent.h"
#include "framework/singleton/Singleton.h"

class KEventSystem : public Singleton<KEventSystem> {
public:
    // The handlers of one id, in registration order.
    class ListenerWrap {
    public:
        // False when an equal handler is already in the list.
        bool Add(const OnEvent& handler);
        // Removes the first equal handler; false when there is none.
        bool Remove(const OnEvent& handler);
        bool Contains(const OnEvent& handler) const;
        // Every handler leaves the list (an ongoing walk calls none of them).
        void Clear();
        void Fire(int key, const engine::Payload& param);
        std::size_t Count() const;

    private:
        struct Entry {
            OnEvent handler;
            bool removed = false;
        };
        void Compact();

        std::vector<std::shared_ptr<Entry>> mEventList;
        int mWalking = 0;
        bool mHasRemoved = false;
    };

    template <EventIdType E>
    static bool RegisterEvent(E id, const OnEvent& handler) {
        return Instance()->Register(EventKey(id), EventIdText(id), handler);
    }
    template <EventIdType E>
    static void UnRegisterEvent(E id, const OnEvent& handler) {
        Instance()->UnRegister(EventKey(id), handler);
    }
    template <EventIdType E>
    static bool SendEvent(E id, const engine::Payload& param = {}) {
        return Instance()->Send(EventKey(id), param);
    }
    // Drops every id and every handler (a restart).
    static void UnInit();

    bool Register(int key, std::string_view idText, const OnEvent& handler);
    void UnRegister(int key, const OnEvent& handler);
    // Drops all handlers of the id and its entry.
    void UnRegister(int key);
    bool Send(int key, const engine::Payload& param);

    // Handlers registered for the id (0 when it has no entry).
    std::size_t HandlerCount(int key) const;

private:
    friend class SingletonCreator;
    KEventSystem();

    std::unordered_map<int, std::shared_ptr<ListenerWrap>> mAllListenerMap;
};
