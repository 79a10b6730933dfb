/*
 * Turns a tree of JSON sources into a tree of enciphered files and keeps the two in step.
 * PackDataTree lists the sources, passes each through CheckSource, skips those whose output
 * already opens to the same text and writes the others. Along the way it collects the outputs that
 * belong to a source, and RemoveStaleOutputs uses that set at the end to decide what goes. A
 * broken source is noted in the report and does not stop the rest.
 */
#include "tools/pack_data/DataPacker.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/io/FileSystem.h"
#include "engine/json/JsonValue.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// Only the innermost folder counts: "Table/a.json" and "x/Table/a.json" are tables,
// "Table/old/a.json" and a bare "a.json" are not.
bool IsTablePath(const fs::path& relative) {
    const fs::path parent = relative.parent_path();
    return !parent.empty() && parent.filename() == "Table";
}

// Paths come back relative to root and sorted, so that errors are reported in the same order
// whatever order the file system lists them in. The extension must be exactly ".json", in lower
// case.
std::vector<fs::path> SourcesUnder(const fs::path& root, std::vector<std::string>& errors) {
    std::vector<fs::path> sources;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, ec);
    if (ec) {
        errors.push_back(root.string() + ": cannot list the folder: " + ec.message());
        return sources;
    }
    const fs::recursive_directory_iterator end;
    for (; it != end; it.increment(ec)) {
        if (ec) {
            errors.push_back(root.string() + ": cannot list the folder: " + ec.message());
            break;
        }
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            sources.push_back(fs::relative(it->path(), root));
        }
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// Leaves outputs that hold exactly this data untouched: the cipher's nonce
// differs every run, so rewriting them would re-run everything built on them.
bool AlreadyPacked(const fs::path& output, const std::string& plain, const engine::crypto::DataKey& key) {
    std::error_code ec;
    if (!fs::is_regular_file(output, ec)) return false;
    const auto existing = engine::FileSystem::ReadText(output);
    if (!existing) return false;
    // The comparison is made on the opened text, as the enciphered form differs even for equal
    // data. An output that does not open with this key counts as not packed and is written again.
    const auto opened = engine::crypto::Decryption(*existing, key);
    return opened && *opened == plain;
}

void RemoveStaleOutputs(const fs::path& outputRoot, const std::set<fs::path>& wanted, PackReport& report) {
    std::error_code ec;
    if (!fs::is_directory(outputRoot, ec)) return;
    // Collected first and deleted afterwards, so that the folder does not change under the
    // iterator that walks it.
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(outputRoot, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != engine::crypto::kPackedDataExtension) continue;
        if (!wanted.contains(fs::relative(it->path(), outputRoot))) stale.push_back(it->path());
    }
    for (const auto& file : stale) {
        // Only files this tool wrote: anything else in the folder is not ours to delete.
        const auto text = engine::FileSystem::ReadText(file);
        // A file that could not be deleted is not counted as removed.
        if (text && engine::crypto::IsPackedData(*text) && engine::FileSystem::Delete(file)) ++report.removed;
    }
}

}  // namespace

// An empty result means that the text may ship, and PackDataTree relies on that. Rows are numbered
// from 0: in [{}, 3] the reason names row 1. An empty "TableData" array passes.
std::string CheckSource(const fs::path& relative, const std::string& text) {
    std::string reason;
    const auto document = engine::json::Parse(text, &reason);
    if (!document) return "not valid JSON: " + reason;
    if (!document->is_object()) return "the root is not a JSON object";
    if (IsTablePath(relative)) {
        const auto rows = document->find("TableData");
        if (rows == document->end() || !rows->is_array()) return "a table must hold its rows in an array \"TableData\"";
        std::size_t index = 0;
        for (const auto& row : *rows) {
            if (!row.is_object()) return "row " + std::to_string(index) + " of \"TableData\" is not an object";
            ++index;
        }
    }
    return {};
}

// Only the last extension is exchanged, so "Table/a.b.json" keeps its "a.b". The folders stay as
// they are.
fs::path PackedPathFor(const fs::path& relative) {
    fs::path packed = relative;
    packed.replace_extension(std::string(engine::crypto::kPackedDataExtension));
    return packed;
}

PackReport PackDataTree(const fs::path& sourceRoot, const fs::path& outputRoot, const engine::crypto::DataKey& key) {
    PackReport report;
    std::error_code ec;
    std::set<fs::path> wanted;
    // A data set not written yet ships nothing; what was packed before goes.
    const std::vector<fs::path> sources =
        fs::is_directory(sourceRoot, ec) ? SourcesUnder(sourceRoot, report.errors) : std::vector<fs::path>{};
    for (const auto& relative : sources) {
        const fs::path source = sourceRoot / relative;
        const fs::path packedRelative = PackedPathFor(relative);
        // Entered before the source is checked, so the output of a broken source is dealt with
        // below and never counted as stale.
        wanted.insert(packedRelative);
        const fs::path output = outputRoot / packedRelative;
        const auto text = engine::FileSystem::ReadText(source);
        std::string reason = text ? CheckSource(relative, *text) : "cannot be read";
        if (!reason.empty()) {
            report.errors.push_back(source.string() + ": " + reason);
            // The last good version must not ship in place of the broken one.
            if (fs::exists(output, ec)) engine::FileSystem::Delete(output);
            continue;
        }
        if (AlreadyPacked(output, *text, key)) {
            ++report.unchanged;
            continue;
        }
        if (!engine::FileSystem::WriteText(output, engine::crypto::Encryption(*text, key))) {
            report.errors.push_back(output.string() + ": cannot be written");
            continue;
        }
        ++report.packed;
    }
    // Has to wait until the loop has filled the set, or outputs of later sources would be deleted.
    // When the source folder does not exist the set is empty, and every packed file under the
    // output folder is stale.
    RemoveStaleOutputs(outputRoot, wanted, report);
    return report;
}

}  // namespace tools
