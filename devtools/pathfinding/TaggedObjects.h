#pragma once
// The live objects of the loaded scenes that carry a tag, in scene order.
#include <string_view>
#include <vector>

#include "engine/core/object/GameObject.h"

std::vector<engine::GameObject*> FindGameObjectsWithTag(std::string_view tag);
// The first of them, or null.
engine::GameObject* FindWithTag(std::string_view tag);
