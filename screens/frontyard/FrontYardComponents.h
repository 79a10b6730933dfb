#pragma once
// Makes the front yard's panel known to templates by name.
void RegisterFrontYardComponents();
