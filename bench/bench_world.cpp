// The world's costs: the calendar slot of an hour (a walk over the year's
// slots) and the weather roll, and building one place scene from its file,
// which the start-up pays three times, one per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/scenes/WorldComponents.h"
#include "core/tables/FileUtility.h"
#include "core/tables/models/EnvModel.h"
#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/data/TemplateBuilder.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "framework/FrameworkSetup.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A data root with the game's calendar and constants, packed as shipped.
struct Fixture {
    std::filesystem::path root;

    Fixture() {
        engine::LogSink::SetMuted(true);
        // The process id in the name keeps two runs at the same time from sharing, and deleting,
        // each other's directory.
        root = std::filesystem::temp_directory_path() / ("bench-world-" + std::to_string(::getpid()));
        const std::filesystem::path tables = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets/Data/Table";
        for (const char* table : {"EnvTable", "ConstDataTable"}) {
            // The source text goes through FileUtility::Encryption and lands under another
            // extension: EnvTable.json becomes Data/Table/EnvTable.txt below the root.
            engine::FileSystem::WriteText(root / "Data" / "Table" / (std::string(table) + ".txt"),
                                          FileUtility::Encryption(ReadFile(tables / (std::string(table) + ".json"))));
        }
        // Set once the tables are written, so a reader that goes through this root finds them in
        // place.
        engine::Paths::SetDataRoot(root.string());
        FrameworkSetup::RegisterComponents();
        RegisterWorldComponents();
    }
    ~Fixture() {
        // This overload reports a file system error through ec instead of throwing, which would
        // end the program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Built on the first call and destroyed at program exit. Each benchmark calls it first, so a run
// filtered down to one benchmark still gets its tables and registrations.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_CalendarSlotOfEveryHourOfAYear(benchmark::State& state) {
    Shared();
    EnvModel& calendar = EnvModel::Instance();
    for (auto _ : state) {
        int sum = 0;
        for (std::int64_t hour = 0; hour < EnvModel::kYearHours; ++hour) sum += calendar.GetSeason(hour);
        benchmark::DoNotOptimize(sum);
    }
    // Counts hours rather than passes over the year, so the reported rate is that of a single
    // lookup.
    state.SetItemsProcessed(state.iterations() * EnvModel::kYearHours);
}
BENCHMARK(BM_CalendarSlotOfEveryHourOfAYear);

void BM_WeatherRoll(benchmark::State& state) {
    Shared();
    engine::Application app;
    EnvModel& calendar = EnvModel::Instance();
    std::int64_t hour = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calendar.GetWeather(hour).type);
        // Steps on by seven hours so that successive rolls ask for different hours; the remainder
        // keeps the hour below kYearHours.
        hour = (hour + 7) % EnvModel::kYearHours;
    }
}
BENCHMARK(BM_WeatherRoll);

// Parsing and building the objects of one generated place (no life cycle).
void BM_BuildPlaceScene(benchmark::State& state, const char* name) {
    Shared();
    engine::ApplicationSettings settings;
    settings.resourceRoot = std::filesystem::path(WOODCARVER_SOURCE_DIR) / "assets";
    engine::Application app(std::move(settings));
    // Read before the loop, so the timing covers parsing the text but not reading it from disk.
    const std::string text = ReadFile(std::filesystem::path(WOODCARVER_SCENES_ROOT) / "Scenes" / (std::string(name) + ".json"));
    for (auto _ : state) {
        // Made anew in each pass: objects handed to it are destroyed at the end of the pass, and
        // that time is measured too.
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        benchmark::DoNotOptimize(engine::TemplateBuilder::BuildScene(text, name, &app.resources(), roots));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_BuildPlaceScene, FrontYard, "FrontYard_Summer_Night_Rain");
BENCHMARK_CAPTURE(BM_BuildPlaceScene, House, "House_Winter_Night_L05");
BENCHMARK_CAPTURE(BM_BuildPlaceScene, Backyard, "Backyard_Autumn_Dusk_Fog");

}  // namespace

BENCHMARK_MAIN();
