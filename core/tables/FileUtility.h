#pragma once
// The loader of tables and dialogue files, and the small file helpers beside it.
//
// Tables and dialogue files are shipped enciphered (see the data pipeline in
// tools/): the resource "Data/Table/DocTable" is the packed file
// "Data/Table/DocTable.txt" under the data root, which deciphers to the
// table's JSON. The resource reader can be replaced (the game routes it
// through its resource lookup; tests point the data root at fixtures).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/RecordSerializer.h"

class FileUtility {
public:
    static constexpr std::string_view dllName = "NativeCode";

    // The record read from the resource at path, or nothing when the resource
    // is missing, does not decipher, deciphers to nothing, or does not parse as
    // the record's JSON. Every failure is logged with the path.
    template <class T>
    static std::optional<T> LoadJson(std::string_view path);

    // Shipped text in, JSON text out, with the build's data key. The empty
    // text, after an error line, when the text is not a packed data file, is
    // damaged, or was packed with another key.
    static std::string Decryption(std::string_view text);
    // JSON text in, shipped text out; the pipeline's own call.
    static std::string Encryption(std::string_view text);

    // Writes the whole file at once (a temporary file renamed over the old
    // one), creating its folder when missing. False after a logged failure.
    static bool Save(const std::string& path, std::string_view contents);
    // The whole file, or the empty text when it does not exist.
    static std::string Load(const std::string& path);

    static std::string GetFilePath(const std::string& path);
    static bool ExistsPath(const std::string& path);
    static bool ExistsFile(const std::string& path);
    // True only when it made a folder that was missing.
    static bool CreateFolder(const std::string& path);

    // Where a resource's text comes from. Default: the packed file under
    // engine::Paths::DataRoot(). Nothing for a missing resource.
    using ResourceReader = std::function<std::optional<std::string>(std::string_view path)>;
    static void SetResourceReader(ResourceReader reader);  // null: the default
    static std::optional<std::string> ReadResource(std::string_view path);

private:
    // Steps 1 and 2 of loading: the deciphered JSON text, or nothing.
    static std::optional<std::string> LoadDeciphered(std::string_view path);
    static void LogUnparsable(std::string_view path, const std::string& error);
};

template <class T>
std::optional<T> FileUtility::LoadJson(std::string_view path) {
    const auto json = LoadDeciphered(path);
    if (!json) return std::nullopt;
    T record{};
    std::string error;
    if (!engine::json::ReadRecord(*json, record, &error)) {
        LogUnparsable(path, error);
        return std::nullopt;
    }
    return record;
}
