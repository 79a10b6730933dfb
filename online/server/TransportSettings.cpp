/*
 * Hands out the nonce and the signing secret held as constants in the build settings.
 */
#include "online/server/TransportSettings.h"

#include "online/server/TransportBuildSettings.h"

std::string_view TransportSettings::KeyRequestNonce() { return kKeyRequestNonce; }

std::string_view TransportSettings::SigningSecret() { return kSigningSecret; }
