#pragma once
// Registers the backyard's panel by type name.
void RegisterBackyardComponents();
