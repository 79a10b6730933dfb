#pragma once
// The game year's calendar slots. The calendar is the rows sorted by id and
// rotated so that the row of constant 1013 comes first; it is made on the
// first lookup (and tried again at the next one when the start row is
// missing). The year is 672 game hours, whatever constant 1006 says.
#include <cstdint>
#include <vector>

#include "core/tables/TableModel.h"
#include "core/tables/rows/Env.h"

class EnvModel : public TableModel<EnvModel, EnvTable> {
public:
    static constexpr std::int64_t kYearHours = 672;

    const Env* GetEnvById(int id) const { return FindById(id); }

    // The slot's season and time of day; 1 when no slot holds the hour.
    int GetSeason(std::int64_t totalHour);
    int GetTime(std::int64_t totalHour);
    // The slot's row and a weather rolled on its weights; weather 1 and no
    // row when no slot holds the hour.
    EnvEx GetWeather(std::int64_t totalHour);
    // The calendar slot of a total hour; null when there is none.
    const Env* GetSlot(std::int64_t totalHour);

    int GetFirstTime() const { return 0; }
    int GetFirstTimePause();

    // The weather a draw r selects on the row's weights: 1 + the index of
    // the first running sum that is at least r.
    static int WeatherForDraw(const Env& row, int draw);
    // The sum of the row's seven weights (what the draw runs below).
    static std::int64_t WeatherWeightTotal(const Env& row);

    // The calendar in order (made when needed); empty when it cannot be made.
    const std::vector<const Env*>& Calendar();

private:
    friend class TableModel<EnvModel, EnvTable>;
    EnvModel() = default;

    bool MakeCalendar();

    std::vector<const Env*> sortEnv;
    bool made_ = false;
};
