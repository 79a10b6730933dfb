# The key that tables and dialogue files are packed with. The pipeline packs
# with it and the client opens with it, so both read it from this one setting.
# Override per build: -DWOODCARVER_DATA_KEY=<64 hex digits>.

set(WOODCARVER_DATA_KEY "5e1f0a9c3b7d4e2a8c6f1b0d9e3a7c5b2d8f4a6c0e9b1d3f7a5c2e8b4d6f0a13"
    CACHE STRING "Key of the packed data files: 64 hexadecimal digits")
if(NOT WOODCARVER_DATA_KEY MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "WOODCARVER_DATA_KEY must be 64 hexadecimal digits")
endif()
string(LENGTH "${WOODCARVER_DATA_KEY}" woodcarver_data_key_length)
if(NOT woodcarver_data_key_length EQUAL 64)
  message(FATAL_ERROR "WOODCARVER_DATA_KEY must be 64 hexadecimal digits")
endif()

# file(CONFIGURE) rewrites only on change, so packing reruns only when the key does.
set(WOODCARVER_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated CACHE INTERNAL "Generated headers and files")
set(WOODCARVER_DATA_KEY_FILE ${WOODCARVER_GENERATED_DIR}/data-key.txt CACHE INTERNAL "The data key, for the pipeline")
file(CONFIGURE OUTPUT ${WOODCARVER_DATA_KEY_FILE} CONTENT "${WOODCARVER_DATA_KEY}\n")
file(CONFIGURE OUTPUT ${WOODCARVER_GENERATED_DIR}/core/tables/DataKeySetting.h
     CONTENT "#pragma once\n// Generated from the build setting WOODCARVER_DATA_KEY; do not edit.\n#include <string_view>\n\ninline constexpr std::string_view kDataKeyHex = \"${WOODCARVER_DATA_KEY}\";\n")
