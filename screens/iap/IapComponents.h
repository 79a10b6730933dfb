#pragma once
// Registers the purchase screens' panels and cells by type name.
void RegisterIapComponents();
