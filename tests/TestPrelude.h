#pragma once
// Headers nearly every test file parses: compiled once per build and shared
// by every suite (see woodcarver_tests), they take a good part of each test
// file's compile time. A test file still includes what it uses by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
