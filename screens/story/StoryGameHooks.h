#pragma once
// Connects the story player to the running game: the album question, the
// count in advance, the ending letters and the house's tip canvas. The game
// calls it once at start-up, after InstallGameHooks. Each hook does nothing
// while there is no game manager (between a restart's teardown and the next
// main scene).
void InstallStoryGameHooks();
