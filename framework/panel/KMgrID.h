/*
 * Gives manager ids as constants spaced 3000 apart; seven of them from 0 put FrameworkEnded at 7 *
 * 3000 = 21000.
 */
#pragma once

struct KMgrID {
    static constexpr int Framework = 0;
    static constexpr int UI = 3000;
    static constexpr int Audio = 6000;
    static constexpr int Network = 9000;
    static constexpr int UIFilter = 12000;
    static constexpr int Game = 15000;
    static constexpr int PCConnectMobile = 18000;
    static constexpr int FrameworkEnded = 21000;
    static constexpr int FrameworkMsgModuleCount = 7;
};
