#pragma once
// A bus handler: (event id, payload). Two handlers are equal when they call
// the same method on the same object (OnEvent::Bind(this, &Panel::OnWood)) or
// share an explicit key; a plain lambda equals only its own copies.
#include "engine/core/util/Delegate.h"
#include "engine/core/util/Payload.h"

using OnEvent = engine::Delegate<void(int key, const engine::Payload& param)>;
