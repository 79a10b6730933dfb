#pragma once
// Registers the components and animator state behaviours of the places and
// their characters under the names the scene files use, with the engine's
// scene, animation and audio components they are made of. Call once at
// start-up; calling again is harmless.
void RegisterWorldComponents();
