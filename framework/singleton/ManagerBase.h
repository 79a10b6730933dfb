#pragma once
#include "engine/core/object/GameObject.h"

// The empty base of the package's manager components.
class ManagerBase : public engine::Component {};
