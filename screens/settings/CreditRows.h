#pragma once
// The credits' rows: the staff rows in table order with a heading row (id -1,
// the group's title) in front of every run of rows that share a title. A
// group split by another in the table gets a heading per run.
#include <vector>

#include "core/tables/rows/Staff.h"

inline constexpr int kCreditHeaderId = -1;

std::vector<Staff> WithCreditHeaders(std::vector<Staff> rows);

inline bool IsCreditHeader(const Staff& row) { return row.id == kCreditHeaderId; }
