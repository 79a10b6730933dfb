#pragma once
// Small helpers over lists and dictionaries. A dictionary is any map-like
// container walked in its own order (std::map, std::unordered_map, a vector
// of pairs for insertion order). A missing action is the caller's fault and
// throws std::invalid_argument; so does merging two different values under
// one key. The random picks refuse empty lists.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/util/Random.h"
#include "framework/log/Log.h"

class IEnumerableExtension {
public:
    // Runs action on each element in order; returns the sequence.
    template <class Sequence, class Action>
    static const Sequence& ForEach(const Sequence& sequence, const Action& action) {
        RequireAction(action);
        for (const auto& item : sequence) action(item);
        return sequence;
    }

    // action(index, item) for each index from 0.
    template <class T, class Action>
        requires std::is_invocable_v<const Action&, int, const T&>
    static void ForEach(const std::vector<T>& list, const Action& action) {
        RequireAction(action);
        for (std::size_t i = 0; i < list.size(); ++i) action(static_cast<int>(i), list[i]);
    }

    // action(key, value) for each entry in the dictionary's order.
    template <class Map, class Action>
        requires requires(const Map& map, const Action& action) { action(map.begin()->first, map.begin()->second); }
    static void ForEach(const Map& map, const Action& action) {
        RequireAction(action);
        for (const auto& [key, value] : map) action(key, value);
    }

    template <class T, class Action>
    static const std::vector<T>& ForEachReverse(const std::vector<T>& list, const Action& action) {
        RequireAction(action);
        for (auto it = list.rbegin(); it != list.rend(); ++it) action(*it);
        return list;
    }

    // The union of both; one key with two different values throws.
    template <class Map>
    static Map Merge(const Map& current, const Map& other) {
        Map merged = current;
        for (const auto& [key, value] : other) {
            const auto found = merged.find(key);
            if (found == merged.end()) {
                merged.emplace(key, value);
            } else if (!(found->second == value)) {
                throw std::invalid_argument("An item with the same key has already been added.");
            }
        }
        return merged;
    }

    template <class Map>
    static Map Merge(const Map& first, std::initializer_list<Map> further) {
        Map merged = first;
        for (const Map& next : further) merged = Merge(merged, next);
        return merged;
    }

    // Adds each entry; an existing key is overwritten only with overrideExisting.
    template <class Map>
    static void AddRange(Map& map, const Map& added, bool overrideExisting) {
        for (const auto& [key, value] : added) {
            const auto found = map.find(key);
            if (found == map.end()) {
                map.emplace(key, value);
            } else if (overrideExisting) {
                found->second = value;
            }
        }
    }

    // to[i] = from[i] for i in [max(begin, 0), end), kept within both lists.
    template <class T>
    static void CopyTo(const std::vector<T>& from, std::vector<T>& to, int begin, int end) {
        const std::size_t first = static_cast<std::size_t>(std::max(begin, 0));
        const std::size_t last = std::min({static_cast<std::size_t>(std::max(end, 0)), from.size(), to.size()});
        for (std::size_t i = first; i < last; ++i) to[i] = from[i];
    }

    template <class T>
    static std::vector<T> ToArraySavely(const std::vector<T>& list) {
        return std::vector<T>(list.begin(), list.end());
    }

    // The item at index, or null outside the list.
    template <class T>
    static const T* TryGet(const std::vector<T>& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
        return &list[static_cast<std::size_t>(index)];
    }

    // An item drawn from all but the last (a one-item list gives its item);
    // null, after an error line, for an empty list.
    template <class T>
    static const T* GetRandomItem(const std::vector<T>& list) {
        if (list.empty()) {
            Log::E("GetRandomItem: the list is empty");
            return nullptr;
        }
        const int index = engine::Random::RangeInt(0, static_cast<int>(list.size()) - 1);
        return &list[static_cast<std::size_t>(index)];
    }

    // The index that a roll from [0, sum) picks: the first i whose bounds
    // b <= roll <= b + weight[i] hold, both ends inclusive; -1 after the
    // error line when none does.
    static int PickWithPower(const std::vector<int>& weights, int roll);
    // Draws the roll; -1 after the error line for an empty list.
    static int GetRandomWithPower(const std::vector<int>& weights);

    // The keys and weights in the dictionary's order; null for an empty one.
    template <class Map>
    static const typename Map::key_type* GetRandomWithPowerOf(const Map& weighted) {
        std::vector<int> weights;
        std::vector<const typename Map::key_type*> keys;
        for (const auto& [key, weight] : weighted) {
            keys.push_back(&key);
            weights.push_back(weight);
        }
        const int index = GetRandomWithPower(weights);
        return index < 0 ? nullptr : keys[static_cast<std::size_t>(index)];
    }

private:
    template <class Action>
    static void RequireAction(const Action& action) {
        if constexpr (std::is_constructible_v<bool, const Action&>) {
            if (!static_cast<bool>(action)) throw std::invalid_argument("action");
        }
    }
};
