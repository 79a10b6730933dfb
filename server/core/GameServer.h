#pragma once
// The game server: HTTP on the configured address, the plain requests, the
// enciphered endpoints and the storage they share.
#include <memory>
#include <string>

#include "server/core/ServerContext.h"
#include "server/core/ServerSettings.h"
#include "server/storage/Storage.h"

namespace server {

class GameServer {
public:
    // An empty clock means the system's.
    GameServer(ServerSettings settings, std::unique_ptr<Storage> storage, Clock clock = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the address and port (port 0 takes any free one) and serves on a
    // thread of its own. False with a reason when it cannot.
    bool Start(std::string& error);
    // The bound port once started.
    int Port() const;
    // Stops accepting, lets running requests finish, returns when all is quiet.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The server on the settings' SQLite file; nothing with a reason when the
// file cannot be opened.
std::unique_ptr<GameServer> MakeSqliteGameServer(const ServerSettings& settings, std::string& error,
                                                 Clock clock = {});
// The server on the shared PostgreSQL database when the settings name one,
// else on the SQLite file.
std::unique_ptr<GameServer> MakeGameServer(const ServerSettings& settings, std::string& error, Clock clock = {});

}  // namespace server
