#pragma once
// The old man's sub-system. It holds nothing: the old man's state lives in
// the state record and his scene object reads it there.
#include "framework/singleton/MonoSingleton.h"

class OldManSystem : public MonoSingleton<OldManSystem> {};
