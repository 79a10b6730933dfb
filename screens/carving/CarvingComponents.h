#pragma once
// Makes the carving screen and its list cell known to templates by name.
void RegisterCarvingComponents();
