#pragma once
// Makes the resource bar known to templates by name.
void RegisterResBarComponents();
