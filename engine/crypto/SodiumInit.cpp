/*
 * Runs sodium_init once per process; threads arriving during that first call wait for it.
 */
#include "engine/crypto/SodiumInit.h"

#include <sodium.h>

#include <cstdlib>
#include <mutex>

namespace engine::crypto {

void EnsureSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) std::abort();
    });
}

}  // namespace engine::crypto
