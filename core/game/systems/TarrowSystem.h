#pragma once
// The Tarrow's sub-system. It holds nothing: the Tarrow's state lives in the
// state record and its scene object reads it there.
#include "framework/singleton/MonoSingleton.h"

class TarrowSystem : public MonoSingleton<TarrowSystem> {};
