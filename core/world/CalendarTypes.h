#pragma once
// The calendar's values, as the tables and records carry them (plain ints).
// The ...CH twins carry the same numbers under the names the debug panel shows.

enum class SeasonType : int { Spring = 1, Summer = 2, Fall = 3, Winter = 4 };
enum class TimeType : int { Day = 1, Dusk = 2, Night = 3 };
enum class WeatherType : int { Sun = 1, LightRain = 2, Wind = 3, Storm = 4, LightSnow = 5, HeavySnow = 6, HeavyFog = 7 };

enum class SeasonTypeCH : int { 春 = 1, 夏 = 2, 秋 = 3, 冬 = 4 };
enum class TimeTypeCH : int { 白天 = 1, 黄昏 = 2, 夜晚 = 3 };
enum class WeatherTypeCH : int { 晴 = 1, 小雨 = 2, 风 = 3, 暴雨 = 4, 小雪 = 5, 大雪 = 6, 大雾 = 7 };
