#pragma once
// Checks an 18-character resident identity number: region, birth date and
// check digit. The number itself is never kept or logged; only the birth
// date it yields is.
#include <cstdint>
#include <optional>
#include <string_view>

namespace server {

// The birth date as YYYYMMDD, or nothing for a number that cannot be real
// (wrong length or characters, unknown region, impossible or future birth
// date, wrong check digit). today is YYYYMMDD.
std::optional<std::int32_t> BirthDateOfIdentityNumber(std::string_view number, std::int32_t today);

}  // namespace server
