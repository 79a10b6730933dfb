#include "server/core/GameServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <thread>

#include "engine/base/LogSink.h"
#include "engine/crypto/Signature.h"
#include "server/account/AccountRoutes.h"
#include "server/clock/ClockRoutes.h"
#include "server/identity/IdentityRoute.h"
#include "server/identity/IdentitySecretFile.h"
#include "server/realname/RealNameRoutes.h"
#include "server/rules/GameRoutes.h"
#include "server/save/SaveRoutes.h"
#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageError.h"
#include "server/transport/EnvelopeDispatcher.h"
#include "server/transport/PlainRoutes.h"

namespace server {

namespace {

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int HeaderInt(const httplib::Request& request, const char* name) {
    const std::string value = request.get_header_value(name);
    int number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

void Apply(const HttpOutcome& outcome, httplib::Response& response) {
    response.status = outcome.status;
    response.set_content(outcome.body, outcome.contentType.c_str());
}

// The library listens with a backlog of 5, which drops connections as soon as
// a few dozen players connect at once; listening again widens it.
class HttpServer : public httplib::Server {
public:
    bool WidenBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }
};

constexpr int kListenBacklog = 1024;

}  // namespace

struct GameServer::Impl {
    Impl(ServerSettings s, std::unique_ptr<Storage> st, Clock c)
        : settings(std::move(s)),
          storage(std::move(st)),
          context{settings, *storage, locks, c ? std::move(c) : Clock(SystemNow)},
          dispatcher(context) {}

    ServerSettings settings;
    std::unique_ptr<Storage> storage;
    PlayerLocks locks;
    ServerContext context;
    EnvelopeDispatcher dispatcher;
    HttpServer http;
    std::thread listener;
    std::atomic<bool> listenEnded{false};
    int port = 0;

    void AddRoutes() {
        http.Get("/setting", [this](const httplib::Request&, httplib::Response& res) {
            Apply(AnswerSwitches(settings), res);
        });
        http.Post("/getCipher", [this](const httplib::Request& req, httplib::Response& res) {
            try {
                Apply(IssueCipherKey(context, req.body), res);
            } catch (const StorageError& e) {
                engine::LogSink::Write(engine::LogSeverity::Error, std::string("[server] storage: ") + e.what());
                Apply({503, "storage unavailable", "text/plain"}, res);
            }
        });
        http.Post("/identityToken", [this](const httplib::Request& req, httplib::Response& res) {
            Apply(identity::IssueIdentityToken(identity::IdentityTokens(settings.identitySecret), req.body), res);
        });
        EnvelopeRoutes routes;
        for (EnvelopeRoutes part : {AccountRoutes(context), SaveRoutes(context), ClockRoutes(context),
                                    RealNameRoutes(context), GameRoutes(context)}) {
            for (EnvelopeRoute& route : part) routes.push_back(std::move(route));
        }
        for (EnvelopeRoute& route : routes) {
            const std::string path = "/" + route.name;
            http.Post(path, [this, route = std::move(route)](const httplib::Request& req, httplib::Response& res) {
                Apply(dispatcher.Handle(route, req.body, HeaderInt(req, "language")), res);
            });
        }
        if (settings.benchEcho) {
            http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
                res.set_content(req.body, "application/octet-stream");
            });
        }
    }
};

GameServer::GameServer(ServerSettings settings, std::unique_ptr<Storage> storage, Clock clock)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(storage), std::move(clock))) {}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(std::string& error) {
    Impl& s = *impl_;
    if (s.listener.joinable()) {
        error = "already started";
        return false;
    }
    if (!engine::crypto::Configure({s.settings.signingSecret})) {
        error = "no signing secret";
        return false;
    }
    const int threads = s.settings.workerThreads;
    s.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.http.set_payload_max_length(s.settings.maxBodyBytes);
    s.http.set_keep_alive_max_count(1000);
    s.http.set_tcp_nodelay(true);
    s.http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        engine::LogSink::Write(engine::LogSeverity::Error, "[server] " + req.path + " failed unexpectedly");
        res.status = 500;
        res.set_content("internal error", "text/plain");
    });
    s.AddRoutes();

    if (s.settings.port == 0) {
        s.port = s.http.bind_to_any_port(s.settings.address);
        if (s.port <= 0) {
            error = "cannot bind " + s.settings.address;
            return false;
        }
    } else {
        if (!s.http.bind_to_port(s.settings.address, s.settings.port)) {
            error = "cannot bind " + s.settings.address + ":" + std::to_string(s.settings.port);
            return false;
        }
        s.port = s.settings.port;
    }
    if (!s.http.WidenBacklog(kListenBacklog)) {
        engine::LogSink::Write(engine::LogSeverity::Warning, "[server] cannot widen the listen backlog");
    }
    s.listenEnded = false;
    s.listener = std::thread([&s] {
        s.http.listen_after_bind();
        s.listenEnded = true;
    });
    // The library ignores a stop that comes before its loop is running, which
    // would leave Stop waiting for ever; return only once it serves.
    while (!s.http.is_running() && !s.listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] listening on http://" + s.settings.address + ":" +
                                                          std::to_string(s.port) + "/");
    return true;
}

int GameServer::Port() const { return impl_->port; }

void GameServer::Stop() {
    Impl& s = *impl_;
    if (!s.listener.joinable()) return;
    s.http.stop();
    s.listener.join();
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] stopped");
}

std::unique_ptr<GameServer> MakeSqliteGameServer(const ServerSettings& settings, std::string& error, Clock clock) {
    ServerSettings effective = settings;
    if (effective.identitySecret.empty()) {
        // Kept beside the database, so a new database starts with a new one.
        std::filesystem::path secretFile = effective.databasePath;
        secretFile += ".identity-secret";
        effective.identitySecret = identity::LoadOrCreateSecret(secretFile).value_or("");
    }
    try {
        auto storage = std::make_unique<SqliteStorage>(effective.databasePath, effective.sqliteSynchronous);
        return std::make_unique<GameServer>(std::move(effective), std::move(storage), std::move(clock));
    } catch (const StorageError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace server
