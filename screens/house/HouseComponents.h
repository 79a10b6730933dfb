#pragma once
// Registers the house's components by type name, so that templates can name them.
void RegisterHouseComponents();
