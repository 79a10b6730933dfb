#pragma once
// Registers the mail screens' panels, cells and slots by type name.
void RegisterMailComponents();
