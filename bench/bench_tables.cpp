// The table loader's cost: reading, deciphering and parsing a 10,000-row text
// table against parsing the same plain JSON alone, and text lookups by id.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/settings/LanguageType.h"
#include "core/tables/DocModel.h"
#include "core/tables/FileUtility.h"
#include "core/tables/rows/Doc.h"
#include "engine/base/LogSink.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/json/RecordSerializer.h"

namespace {

// Builds one large text table in memory and times its handling in stages: parsing, deciphering,
// the whole load from disk, and finding a single row. A shared fixture keeps the plain and the
// packed form and writes the packed one to a temporary data root. Each benchmark must reach that
// fixture before it loads anything, because its construction is what points the engine's paths
// there.
constexpr int kRows = 10000;

std::string MakeTextTable() {
    DocTable table;
    table.TableData.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        Doc doc;
        // Row i gets 100000 + 3 * i, so the last row has 129997. The lookup benchmarks rebuild ids
        // with the same formula, so the two must change together.
        doc.id = 100000 + i * 3;  // ids with gaps, as a hand-kept table has
        doc.content_eng = "The Tarrow came back at dusk with a visitor, line " + std::to_string(i);
        doc.content_chs = "黄昏时分，塔罗带着一位访客回来了，第" + std::to_string(i) + "行";
        doc.content_hk = "黃昏時分，塔羅帶著一位訪客回來了，第" + std::to_string(i) + "行";
        table.TableData.push_back(std::move(doc));
    }
    return engine::json::WriteRecordIndented(table);
}

// One data root holding the packed table, shared by every benchmark.
struct Fixture {
    std::filesystem::path root;
    std::string plain;
    std::string packed;

    Fixture() {
        engine::LogSink::SetMuted(true);
        root = std::filesystem::temp_directory_path() / ("bench-tables-" + std::to_string(::getpid()));
        plain = MakeTextTable();
        packed = FileUtility::Encryption(plain);
        // Folder and file name have to match the "Data/Table/DocTable" that the load benchmark
        // asks for; that name has no ".txt".
        engine::FileSystem::WriteText(root / "Data" / "Table" / "DocTable.txt", packed);
        engine::Paths::SetDataRoot(root.string());
        engine::Paths::SetPersistentDataPath((root / "persistent").string());
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Fixture& Shared() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static object makes sure the table is built and written once.
    static Fixture fixture;
    return fixture;
}

void BM_ParsePlainTable(benchmark::State& state) {
    const std::string& plain = Shared().plain;
    for (auto _ : state) {
        // A new table in each iteration, so rows from an earlier parse neither pile up nor lend
        // their memory.
        DocTable table;
        benchmark::DoNotOptimize(engine::json::ReadRecord(plain, table));
        benchmark::DoNotOptimize(table.TableData.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_ParsePlainTable)->Unit(benchmark::kMillisecond);

void BM_DecipherTable(benchmark::State& state) {
    const std::string& packed = Shared().packed;
    for (auto _ : state) benchmark::DoNotOptimize(FileUtility::Decryption(packed));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packed.size()));
}
BENCHMARK(BM_DecipherTable)->Unit(benchmark::kMillisecond);

// What a model's first use costs: the file, the cipher and the parse.
void BM_LoadPackedTable(benchmark::State& state) {
    // Called for its effect alone: it writes the file and sets the data root before the timing
    // starts.
    Shared();
    for (auto _ : state) {
        auto table = FileUtility::LoadJson<DocTable>("Data/Table/DocTable");
        // Checks the row count too, so a load that yields an empty or partial table is not taken
        // for a fast one.
        if (!table || table->TableData.size() != kRows) state.SkipWithError("the packed table did not load");
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_LoadPackedTable)->Unit(benchmark::kMillisecond);

void BM_TextLookupById(benchmark::State& state) {
    Shared();
    const DocModel& docs = DocModel::Instance();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(docs.GetDocFastById(100000 + (i % kRows) * 3, static_cast<int>(LanguageType::ZH_CN)));
        i += 7919;
    }
}
BENCHMARK(BM_TextLookupById);

// The plain scan of the row list that the index stands in for.
void BM_TextLookupByScan(benchmark::State& state) {
    Shared();
    // A reference, so the row list is not copied. Shared() comes first because it sets the data
    // root.
    const auto& rows = DocModel::Instance().SData.TableData;
    int i = 0;
    for (auto _ : state) {
        const int id = 100000 + (i % kRows) * 3;
        const auto it = std::find_if(rows.begin(), rows.end(), [id](const Doc& doc) { return doc.id == id; });
        // Copies the Chinese text out, so the cost of the string is measured along with the
        // search.
        benchmark::DoNotOptimize(it == rows.end() ? std::string() : it->content_chs);
        i += 7919;
    }
}
BENCHMARK(BM_TextLookupByScan);

}  // namespace

BENCHMARK_MAIN();
