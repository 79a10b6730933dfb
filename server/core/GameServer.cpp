/*
 * Puts the server together and sorts incoming requests. Serve answers the plain requests itself
 * and passes the rest, by path, to the dispatcher with the matching enciphered route. The handlers
 * share one context that refers to the settings, storage, locks and sessions held in Impl. The two
 * factory functions choose and open the storage; Start then checks secret and tables before it
 * opens the port, and Stop ends serving while the shared parts still exist.
 */
#include "server/core/GameServer.h"

#include <charconv>
#include <chrono>
#include <unordered_map>

#include "engine/base/LogSink.h"
#include "engine/crypto/Signature.h"
#include "server/account/AccountRoutes.h"
#include "server/clock/ClockRoutes.h"
#include "server/core/HttpServer.h"
#include "server/identity/IdentityRoute.h"
#include "server/identity/IdentitySecretFile.h"
#include "server/payments/PaymentRoutes.h"
#include "server/realname/RealNameRoutes.h"
#include "server/rules/GameRoutes.h"
#include "server/save/SaveRoutes.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageError.h"
#include "server/tables/GameTables.h"
#include "server/transport/EnvelopeDispatcher.h"
#include "server/transport/PlainRoutes.h"

namespace server {

namespace {

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Text that does not start with a number leaves the 0 in place, and so does a number too large for
// an int. Reading stops at the first other character, so "3;x" gives 3.
int LanguageNumber(const std::string& value) {
    int number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

HttpLimits LimitsOf(const ServerSettings& s) {
    HttpLimits limits;
    limits.maxBodyBytes = s.maxBodyBytes;
    limits.requestDeadline = std::chrono::seconds(s.requestDeadlineSeconds);
    limits.keepAliveIdle = std::chrono::seconds(s.keepAliveIdleSeconds);
    limits.connectionsPerAddress = s.connectionsPerAddress;
    limits.workerThreads = s.workerThreads;
    return limits;
}

SessionPolicy PolicyOf(const ServerSettings& s) {
    SessionPolicy policy;
    policy.idleSeconds = s.sessionIdleSeconds;
    policy.unsignedSeconds = s.unsignedKeySeconds;
    policy.unsignedPerAddress = s.unsignedKeysPerAddress;
    return policy;
}

const HttpOutcome kNotFound{404, "not found", "text/plain"};

}  // namespace

// The order of the members matters, as they are built from top to bottom and destroyed in reverse.
// The sessions come from the storage, the context refers to the four members above it, and the
// dispatcher takes the context. The HTTP server stands near the end so that it goes before the
// objects its requests use.
struct GameServer::Impl {
    Impl(ServerSettings s, std::unique_ptr<Storage> st, Clock c)
        : settings(std::move(s)),
          storage(std::move(st)),
          sessions(storage->OpenSessions(PolicyOf(settings))),
          context{settings, *storage, locks, c ? std::move(c) : Clock(SystemNow), *sessions},
          dispatcher(context),
          http(LimitsOf(settings), [this](HttpRequestData& request) { return Serve(request); }) {
        // The route handlers keep references to the context, so they are made once it exists.
        AddRoutes();
    }

    ServerSettings settings;
    std::unique_ptr<Storage> storage;
    PlayerLocks locks;
    std::unique_ptr<SessionTable> sessions;
    ServerContext context;
    EnvelopeDispatcher dispatcher;
    // Filled before serving starts and only read afterwards.
    std::unordered_map<std::string, EnvelopeRoute> routes;
    HttpServer http;
    bool started = false;

    void AddRoutes() {
        // emplace keeps the first entry for a path: if two groups named the same endpoint, the
        // earlier group in this list would win.
        for (EnvelopeRoutes part : {AccountRoutes(context), SaveRoutes(context), ClockRoutes(context),
                                    RealNameRoutes(context), GameRoutes(context)}) {
            for (EnvelopeRoute& route : part) {
                // The path is built before the route is moved into the map, since the move may
                // empty route.name.
                std::string path = "/" + route.name;
                routes.emplace(std::move(path), std::move(route));
            }
        }
    }

    HttpOutcome Serve(HttpRequestData& request) {
        if (request.method == "GET") {
            if (request.path == "/setting") return AnswerSwitches(settings);
            return kNotFound;
        }
        // Other methods get the same 404 as an unknown path.
        if (request.method != "POST") return kNotFound;
        // The client has no cipher key yet, so this request cannot go through the dispatcher, and
        // a storage failure is turned into a 503 here.
        if (request.path == "/getCipher") {
            try {
                return IssueCipherKey(context, request.body, request.peerAddress);
            } catch (const StorageError& e) {
                engine::LogSink::Write(engine::LogSeverity::Error, std::string("[server] storage: ") + e.what());
                return {503, "storage unavailable", "text/plain"};
            }
        }
        if (request.path == "/identityToken") {
            return identity::IssueIdentityToken(identity::IdentityTokens(settings.identitySecret), request.body);
        }
        if (request.path == "/payNotice") return AcceptPaymentNotice(context, request.body);
        // Without benchEcho the path falls through to the route table like an ordinary endpoint.
        if (settings.benchEcho && request.path == "/echo") {
            return {200, std::move(request.body), "application/octet-stream"};
        }
        const auto route = routes.find(request.path);
        if (route == routes.end()) return kNotFound;
        return dispatcher.Handle(route->second, request.body, LanguageNumber(request.language), request.peerAddress);
    }
};

GameServer::GameServer(ServerSettings settings, std::unique_ptr<Storage> storage, Clock clock)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(storage), std::move(clock))) {}

// Stops serving while Impl is still whole, so running requests can finish with the storage and
// sessions they use.
GameServer::~GameServer() { Stop(); }

// The port is opened last, so a failed check leaves nothing listening, and `started` is set only
// when everything has worked.
bool GameServer::Start(std::string& error) {
    Impl& s = *impl_;
    if (s.started) {
        error = "already started";
        return false;
    }
    if (!engine::crypto::Configure({s.settings.signingSecret})) {
        error = "no signing secret";
        return false;
    }
    // Prices and grants come from the game's tables: without them every game
    // request would fail, so the server does not start.
    if (s.settings.rules.tablesFolder.empty()) {
        error = "no game tables folder is set (rules.tablesFolder)";
        return false;
    }
    // Loading the tables here reports an unreadable folder at start and not at a player's first
    // request.
    if (!SharedGameTables(s.settings.rules.tablesFolder, error)) return false;
    if (!s.http.Start(s.settings.address, s.settings.port, error)) return false;
    s.started = true;
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] listening on http://" + s.settings.address + ":" +
                                                          std::to_string(s.http.Port()) + "/");
    return true;
}

int GameServer::Port() const { return impl_->http.Port(); }

void GameServer::Stop() {
    Impl& s = *impl_;
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (!s.started) return;
    s.started = false;
    s.http.Stop();
    engine::LogSink::Write(engine::LogSeverity::Info, "[server] stopped");
}

std::unique_ptr<GameServer> MakeSqliteGameServer(const ServerSettings& settings, std::string& error, Clock clock) {
    try {
        const std::filesystem::path folder = settings.databasePath.parent_path();
        std::error_code ec;
        // Permissions are set just for a folder created here; one that already exists keeps its
        // own.
        if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            // Only the owner may look into the folder that holds the players.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
        }
        // A copy, because the identity secret may be filled in below and the caller's settings are
        // const.
        ServerSettings effective = settings;
        if (effective.identitySecret.empty()) {
            // Kept beside the database, so a new database starts with a new one.
            std::filesystem::path secretFile = effective.databasePath;
            // += appends to the file name and adds no folder level: "game.db" becomes
            // "game.db.identity-secret".
            secretFile += ".identity-secret";
            effective.identitySecret = identity::LoadOrCreateSecret(secretFile).value_or("");
        }
        // The storage reads its path from `effective`, so it is opened before the settings are
        // moved into the server.
        auto storage = std::make_unique<SqliteStorage>(effective.databasePath, effective.sqliteSynchronous);
        return std::make_unique<GameServer>(std::move(effective), std::move(storage), std::move(clock));
    } catch (const StorageError& e) {
        error = e.what();
        return nullptr;
    }
}

std::unique_ptr<GameServer> MakeGameServer(const ServerSettings& settings, std::string& error, Clock clock) {
    // The session key secret is checked below for the shared database alone; a server on its
    // SQLite file starts without one.
    if (settings.postgresConnection.empty()) return MakeSqliteGameServer(settings, error, std::move(clock));
    // Checked before connecting, so a secret that is too short is reported without touching the
    // database.
    if (settings.sessionKeySecret.size() < kMinSessionKeySecret) {
        error = "servers sharing \"postgresConnection\" must name the same \"sessionKeySecret\" (" +
                std::to_string(kMinSessionKeySecret) + " characters or more): it enciphers the cipher keys kept "
                "in the database";
        return nullptr;
    }
    try {
        auto storage = std::make_unique<PostgresStorage>(settings.postgresConnection, settings.postgresPoolSize,
                                                         settings.sessionKeySecret);
        return std::make_unique<GameServer>(settings, std::move(storage), std::move(clock));
    } catch (const StorageError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace server
