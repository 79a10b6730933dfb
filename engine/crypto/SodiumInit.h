#pragma once
// libsodium must be initialised once before its random source is used; every
// entry point of this library calls this first.

namespace engine::crypto {

// Safe from any thread, any number of times. Aborts when the library cannot
// start: without a random source no key or nonce may be made.
void EnsureSodium();

}  // namespace engine::crypto
