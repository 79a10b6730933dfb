#pragma once
// Makes the bag and the item picker known to templates by name.
void RegisterBagComponents();
