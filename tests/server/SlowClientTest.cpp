/*
 * Tests how the server copes with clients that are slow, silent or too many. RawConnection speaks
 * plain TCP, so a test can send half a request or nothing at all, and watch for the server closing
 * its end. Trickle wraps one and feeds it a request byte by byte from its own thread. The fixtures
 * set small limits for workers, deadlines or connections per address. The tests then check that
 * other players are still served in time and that offending connections are closed, but not too
 * early.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ServerFixture.h"

namespace servertest {
namespace {

using Clock = std::chrono::steady_clock;

// A raw TCP connection to the server, from a loopback address of choice.
class RawConnection {
public:
    RawConnection(int port, const char* from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a closed connection into a failed send. Without it SIGPIPE
    // would end the test program.
    bool Send(std::string_view bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0; }

    // True once the server has closed its end (or reset it), waiting at most `limit`.
    bool ClosedWithin(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            // Waits in slices of 20 ms, so the limit is checked often and is overrun by little.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buffer[4096];
                const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
                // Zero is an orderly close and a negative result a reset, and both count as
                // closed. Bytes that arrive first are kept, so answers read while waiting are not
                // lost to ReadAll.
                if (n <= 0) return true;
                received_.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return false;
    }

    // Everything the server sent until it closed, at most `limit` of waiting.
    std::string ReadAll(std::chrono::milliseconds limit) {
        // The result is dropped on purpose: if the limit passes first, the caller gets whatever
        // has arrived so far.
        ClosedWithin(limit);
        return received_;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    // Grows over the life of the connection and is not cleared, so a later ReadAll also returns
    // what earlier calls received.
    std::string received_;
};

constexpr const char* kRequestHead = "POST /saveData HTTP/1.1\r\nHost: x\r\nContent-Length: 4096\r\n\r\n";

// Keeps a connection busy with one byte at a time, as a slow client does.
class Trickle {
public:
    Trickle(int port, std::chrono::milliseconds every) : connection_(port) {
        thread_ = std::thread([this, every] {
            const std::string head = kRequestHead;
            // Sends the head and then the 4096 body bytes it announces. At 200 ms a byte the body
            // alone takes over 13 minutes, so the request stays unfinished throughout a test.
            for (std::size_t i = 0; !stop_ && i < head.size() + 4096; ++i) {
                if (!connection_.Send(i < head.size() ? head.substr(i, 1) : "x")) return;
                // Sleeps in steps of 10 ms instead of all at once, so the destructor need not wait
                // out a long pause.
                for (auto slept = std::chrono::milliseconds(0); !stop_ && slept < every;
                     slept += std::chrono::milliseconds(10)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
        });
    }
    // The thread uses connection_ and stop_, so it must be joined before the members are
    // destroyed.
    ~Trickle() {
        stop_ = true;
        thread_.join();
    }
    // The test may wait for the close here while the thread is still sending. The two use opposite
    // directions of the socket, and received_ is touched only by the reading side.
    RawConnection& Connection() { return connection_; }

private:
    RawConnection connection_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class SlowClientTest : public ServerFixture {
protected:
    void Configure(server::ServerSettings& settings) override { settings.workerThreads = 2; }
};

// Twelve slow connections, six silent and six trickling, face two workers. If each one occupied a
// worker, the player's requests would have to wait.
TEST_F(SlowClientTest, MoreSlowConnectionsThanWorkersDoNotHoldUpOtherPlayers) {
    constexpr int kEach = 6;  // of each kind, three times the workers
    std::vector<std::unique_ptr<RawConnection>> idle;
    std::vector<std::unique_ptr<Trickle>> trickling;
    for (int i = 0; i < kEach; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port_));
        ASSERT_TRUE(idle.back()->Connected());
        trickling.push_back(std::make_unique<Trickle>(port_, std::chrono::milliseconds(200)));
    }
    // Longer than the 200 ms between bytes, so the trickling connections are under way before the
    // player signs in.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    auto player = GuestClient("dev-patient");
    ASSERT_GT(player->uid, 0);
    std::vector<double> millis;
    for (int i = 0; i < 11; ++i) {
        const auto start = Clock::now();
        const nlohmann::json answer = player->Call("reqTime", PlayerRequest(*player));
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ASSERT_EQ(0, answer.value("result", -1)) << "exchange " << i;
    }
    std::sort(millis.begin(), millis.end());
    // Of the 11 sorted times, index 5 is the median. It carries the strict limit, so one hiccup of
    // the machine does not fail the test, while the slowest still has to stay under a second.
    EXPECT_LT(millis[millis.size() / 2], 100.0) << "median exchange in ms";
    EXPECT_LT(millis.back(), 1000.0) << "slowest exchange in ms";
}

class DeadlineTest : public ServerFixture {
protected:
    void Configure(server::ServerSettings& settings) override {
        settings.requestDeadlineSeconds = 1;
        settings.keepAliveIdleSeconds = 1;
    }
};

TEST_F(DeadlineTest, ConnectionsThatSendNoWholeRequestInTimeAreClosed) {
    // A byte every 100 ms would keep renewing a timeout that is counted from the last byte
    // received. Only a deadline for the whole request closes this connection.
    Trickle trickle(port_, std::chrono::milliseconds(100));
    RawConnection idle(port_);
    RawConnection partial(port_);
    ASSERT_TRUE(idle.Connected());
    ASSERT_TRUE(partial.Connected());
    ASSERT_TRUE(partial.Send("POST /reqTime HTTP/1.1\r\nContent-Length: 100\r\n\r\nonly part"));
    const auto start = Clock::now();
    EXPECT_TRUE(idle.ClosedWithin(std::chrono::seconds(5))) << "an idle connection";
    EXPECT_TRUE(partial.ClosedWithin(std::chrono::seconds(5))) << "half a request";
    EXPECT_TRUE(trickle.Connection().ClosedWithin(std::chrono::seconds(5))) << "a request that keeps coming";
    // The limits are 1 s, but the connections were opened a little before the clock was read,
    // hence the margin of 200 ms.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(800)) << "not before the limits";
}

TEST_F(DeadlineTest, AKeptAliveConnectionMayWaitUpToItsIdleLimit) {
    RawConnection keptAlive(port_);
    ASSERT_TRUE(keptAlive.Send("GET /setting HTTP/1.1\r\nHost: x\r\n\r\n"));
    // Half a second is inside the idle limit of 1 s, so the connection must still be open. The
    // first answer is collected during this wait.
    EXPECT_FALSE(keptAlive.ClosedWithin(std::chrono::milliseconds(500)));
    // The second request asks for a close, so ReadAll ends when the server hangs up and need not
    // wait out its limit.
    ASSERT_TRUE(keptAlive.Send("GET /setting HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    const std::string answers = keptAlive.ReadAll(std::chrono::seconds(5));
    std::size_t count = 0;
    // Counts the status lines in all that was received. Two show that both requests were answered
    // on the one connection.
    for (std::size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos;
         at = answers.find("HTTP/1.1 200", at + 1)) {
        ++count;
    }
    EXPECT_EQ(2u, count) << answers;
}

TEST_F(DeadlineTest, AClientThatAsksBeforeSendingItsBodyIsToldToGoOn) {
    RawConnection asking(port_);
    // Sends only the head. With Expect: 100-continue a client holds its two body bytes back until
    // the server answers with an interim 100.
    ASSERT_TRUE(asking.Send("POST /getCipher HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nExpect: 100-continue\r\n"
                            "Connection: close\r\n\r\n"));
    std::string seen;
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (seen.find("100 Continue") == std::string::npos && Clock::now() < until) {
        seen += asking.ReadAll(std::chrono::milliseconds(50));
    }
    EXPECT_NE(std::string::npos, seen.find("HTTP/1.1 100 Continue")) << seen;
    ASSERT_TRUE(asking.Send("{}"));
    // The text still begins with the interim answer, so the final status is searched for anywhere
    // in it.
    EXPECT_NE(std::string::npos, asking.ReadAll(std::chrono::seconds(5)).find("HTTP/1.1 400")) << "then answered";
}

class AddressCapTest : public ServerFixture {
protected:
    void Configure(server::ServerSettings& settings) override { settings.connectionsPerAddress = 4; }
};

TEST_F(AddressCapTest, OneAddressHoldsOnlyItsShareOfConnections) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(port_));
        ASSERT_TRUE(held.back()->Connected());
    }
    // Gives the server time to accept and count the four before the fifth arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawConnection over(port_);
    // The system may complete the connect before the server decides, so the refusal shows as a
    // close and not as a failed connect.
    EXPECT_TRUE(over.ClosedWithin(std::chrono::seconds(2))) << "a fifth from the same address";

    RawConnection elsewhere(port_, "127.0.0.2");
    ASSERT_TRUE(elsewhere.Send("GET /setting HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    // rfind with position 0 matches only at the start, so a result of 0 means that the answer
    // begins with this status line.
    EXPECT_EQ(0u, elsewhere.ReadAll(std::chrono::seconds(5)).rfind("HTTP/1.1 200", 0)) << "another address";

    // Destroying the connection closes its socket. The pause lets the server notice this and give
    // the place back before the next client connects.
    held.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawConnection freed(port_);
    ASSERT_TRUE(freed.Send("GET /setting HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(0u, freed.ReadAll(std::chrono::seconds(5)).rfind("HTTP/1.1 200", 0)) << "a place freed again";
}

}  // namespace
}  // namespace servertest
