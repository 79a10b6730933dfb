#pragma once
// Registers the album's panels and cells by type name.
void RegisterAlbumComponents();
