/*
 * Reads packed data files, deciphers them to JSON text and offers small helpers for plain files.
 * For a table, LoadJson() calls LoadDeciphered(), which fetches the text through ReadResource(),
 * passes it to Decryption() and rejects an empty result; the JSON is parsed last. The replaceable
 * reader and the data key are shared by the whole process. Failures are logged and come back as an
 * empty value.
 */
#include "core/tables/FileUtility.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "core/tables/DataKeySetting.h"
#include "engine/base/LogSink.h"
#include "engine/crypto/NativeCode.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"

namespace {

namespace fs = std::filesystem;

// A function-local static is built on first use, so a reader can be installed during static
// initialisation of another file.
FileUtility::ResourceReader& CustomReader() {
    static FileUtility::ResourceReader reader;
    return reader;
}

// Parsed once, on first use. A malformed key stays empty for the whole run, and both directions of
// the cipher then refuse to work.
const std::optional<engine::crypto::DataKey>& DataKey() {
    static const std::optional<engine::crypto::DataKey> key = engine::crypto::DataKeyFromHex(kDataKeyHex);
    return key;
}

std::optional<std::string> ReadPackedFile(std::string_view path) {
    fs::path file = fs::path(engine::Paths::DataRoot()) / fs::path(std::string(path));
    // Appends to the file name, where replace_extension() would cut off a part after a dot:
    // "Data/Table/DocTable" becomes "Data/Table/DocTable.txt".
    file += std::string(engine::crypto::kPackedDataExtension);
    std::error_code ec;
    // A folder of that name counts as missing. The error_code form reports a file system error as
    // false instead of throwing.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return engine::FileSystem::ReadText(file);
}

void LogError(const std::string& text) { engine::LogSink::Write(engine::LogSeverity::Error, text); }

// Built in one buffer: chaining operator+ onto a literal makes GCC's optimiser
// see overlapping copies (-Wrestrict) in release builds.
std::string Concat(std::initializer_list<std::string_view> parts) {
    // Adds up the lengths first so that the buffer is allocated once.
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts) text.append(part);
    return text;
}

}  // namespace

void FileUtility::SetResourceReader(ResourceReader reader) { CustomReader() = std::move(reader); }

std::optional<std::string> FileUtility::ReadResource(std::string_view path) {
    // An installed reader takes over completely: when it finds nothing, the packed file is not
    // tried.
    if (CustomReader()) return CustomReader()(path);
    return ReadPackedFile(path);
}

std::string FileUtility::Decryption(std::string_view text) {
    if (!DataKey()) {
        LogError("The build's data key is not 64 hexadecimal digits; no data file can be opened");
        return {};
    }
    std::string error;
    auto plain = engine::crypto::Decryption(text, *DataKey(), &error);
    if (!plain) {
        LogError("Decryption failed: " + error);
        return {};
    }
    return std::move(*plain);
}

std::string FileUtility::Encryption(std::string_view text) {
    if (!DataKey()) {
        LogError("The build's data key is not 64 hexadecimal digits; nothing can be packed");
        return {};
    }
    return engine::crypto::Encryption(text, *DataKey());
}

std::optional<std::string> FileUtility::LoadDeciphered(std::string_view path) {
    const auto resource = ReadResource(path);
    if (!resource) {
        LogError(Concat({"[", path, "]: no such data file"}));
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string json = Decryption(*resource);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Logged before the result is checked, so this line also appears for a file that failed to
    // decipher.
    engine::LogSink::Write(engine::LogSeverity::Info,
                           Concat({"[", path, "]：\tConversion complete in [", std::to_string(elapsed), "ms]."}));
    // Decryption() returns the empty text on failure, so a failed file and one that deciphers to
    // nothing both stop here.
    if (json.empty()) {
        LogError(Concat({"[", path, "]: the data file gives no data"}));
        return std::nullopt;
    }
    return json;
}

void FileUtility::LogUnparsable(std::string_view path, const std::string& error) {
    LogError(Concat({"[", path, "]: the data file does not hold its record: ", error}));
}

bool FileUtility::Save(const std::string& path, std::string_view contents) {
    engine::LogSink::Write(engine::LogSeverity::Info, "Save " + path);
    // The file layer makes the folder and swaps the file in whole.
    return engine::FileSystem::WriteText(path, contents);
}

std::string FileUtility::Load(const std::string& path) {
    std::error_code ec;
    // A missing file, an empty one and a failed read all give the empty text; ExistsFile() tells
    // whether the file is there.
    if (path.empty() || !fs::is_regular_file(path, ec)) return {};
    auto text = engine::FileSystem::ReadText(path);
    return text ? std::move(*text) : std::string();
}

std::string FileUtility::GetFilePath(const std::string& path) {
    if (path.empty()) return {};
    // "a/b.bytes" gives "a", while a bare file name gives the empty text.
    return fs::path(path).parent_path().string();
}

bool FileUtility::ExistsPath(const std::string& path) {
    std::error_code ec;
    // True for a folder only; ExistsFile() is the test for a regular file.
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileUtility::ExistsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileUtility::CreateFolder(const std::string& path) {
    // False also means the folder was already there, so the result alone does not show a failure.
    if (path.empty() || ExistsPath(path)) return false;
    return engine::FileSystem::CreateDirectories(path);
}
