#pragma once
// The atlas list "Data/AtlasConfig": which sprite names each atlas holds.
// The atlas resource of an entry is "Textures/Atlas/" + altasName.
#include <string>
#include <vector>

#include "engine/json/Record.h"

struct Atlas {
    std::string altasName;
    std::vector<std::string> sprites;
};
ENGINE_JSON_RECORD(Atlas, altasName, sprites)

struct AtlasList {
    std::vector<Atlas> lstAtlas;
};
ENGINE_JSON_RECORD(AtlasList, lstAtlas)
