/*
 * Reports the framing and cipher version as a constant, currently 1.
 */
#include "engine/crypto/CryptoPlugin.h"

namespace engine::crypto {

int getVersion() { return 1; }

}  // namespace engine::crypto
