#pragma once
// Feeds the framework what it reads of the game: texts by id from the text
// table, the language of the local settings, and pictures by icon id through
// the icon table. Called once at start-up, before the first panel or
// localised component wakes.
void InstallFrameworkHooks();
