/*
 * Keeps the server's clock going between answers: Receive stores a server time with the local
 * realtime of its arrival, and GetCurrentTime adds the seconds passed since.
 */
#include "online/server/TimeUtil.h"

#include "engine/core/app/Time.h"

std::int64_t TimeUtil::GetCurrentTime() {
    const double elapsed = engine::Time::RealtimeSinceStartup() - LastReceiveST;
    // The cast drops the fraction: 1000 received and 2.9 seconds elapsed give 1002.
    return ServerTime + static_cast<std::int64_t>(elapsed);
}

void TimeUtil::Receive(std::int64_t serverTime) {
    ServerTime = serverTime;
    LastReceiveST = engine::Time::RealtimeSinceStartup();
}
