/*
 * Opens real SQLite files in temporary folders and checks the permission bits on disk. One test
 * goes through the storage class alone, with a new and an existing file; the other goes through
 * the whole server, which also has to create the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ServerFixture.h"
#include "server/storage/SqliteStorage.h"

namespace servertest {
namespace {

// A failed stat gives 0777777, which no masked mode can equal, so a missing file fails the
// comparison instead of passing as some mode.
unsigned ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return 0777777;
    return info.st_mode & 0777;
}

// The file holds every player's saves and account hashes.
TEST(DatabaseFileTest, OnlyItsOwnerMayReadTheDatabase) {
    const std::filesystem::path dir = MakeTempDir("game-server-mode");
    const std::filesystem::path fresh = dir / "fresh.db";
    const std::filesystem::path older = dir / "older.db";
    {
        std::ofstream(older).flush();
        // Set explicitly, so the older files start out readable by others whatever the umask is.
        std::filesystem::permissions(older, std::filesystem::perms(0644));
        std::ofstream(older.string() + "-wal").flush();
        std::filesystem::permissions(older.string() + "-wal", std::filesystem::perms(0644));
    }
    for (const std::filesystem::path& file : {fresh, older}) {
        // The storage stays open during both checks, because SQLite normally deletes the "-wal"
        // file when the last connection closes.
        server::SqliteStorage storage(file, "FULL");
        EXPECT_EQ(0600u, ModeOf(file)) << file;
        EXPECT_EQ(0600u, ModeOf(file.string() + "-wal")) << file;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(DatabaseFileTest, TheServerMakesThePrivateFolderItsDatabaseLivesIn) {
    const std::filesystem::path dir = MakeTempDir("game-server-folder");
    server::ServerSettings settings;
    settings.port = 0;
    settings.databasePath = dir / "data" / "woodcarver-server" / "game-server.db";
    settings.keyRequestNonce = kTestNonce;
    settings.signingSecret = kTestSecret;
    std::string error;
    auto gameServer = server::MakeSqliteGameServer(settings, error);
    ASSERT_TRUE(gameServer) << error;
    EXPECT_EQ(0700u, ModeOf(settings.databasePath.parent_path()));
    EXPECT_EQ(0600u, ModeOf(settings.databasePath));
    // Destroys the server before its database folder is removed.
    gameServer.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace servertest
