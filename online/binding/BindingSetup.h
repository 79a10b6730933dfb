#pragma once
// Registers "BindingAccount" for the settings panel's template.
void RegisterBindingComponents();
