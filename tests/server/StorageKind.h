#pragma once
// Which store the server tests run on. CTest runs the suite once per kind
// (tests/server/CMakeLists.txt); the kind comes in WOODCARVER_TEST_STORAGE:
// unset for SQLite, "postgres:<connection string>" for a running cluster,
// or "postgres" to start one for the whole test program in a temporary
// folder. Every test gets a new database of its own there.
#include <memory>
#include <string>

#include "server/core/ServerSettings.h"
#include "server/storage/Storage.h"

namespace servertest {

enum class StorageKind { Sqlite, Postgres };

StorageKind TestStorageKind();

// Empty with `why` set when no cluster can be had (the PostgreSQL programs
// are missing); else the connection string of a new, empty database.
std::string NewPostgresDatabase(std::string& why);
// Drops a database made by NewPostgresDatabase, closing what still uses it.
void DropPostgresDatabase(const std::string& connection);

// A second store on the same data as a server with these settings.
std::unique_ptr<server::Storage> OpenStorage(const server::ServerSettings& settings);

}  // namespace servertest
