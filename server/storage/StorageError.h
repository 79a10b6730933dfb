#pragma once
#include <stdexcept>
#include <string>

namespace server {

// The store could not do what was asked (disk full, file damaged, locked).
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace server
