#pragma once
// Registers the merchant's shop and its offer cell by type name.
void RegisterShopComponents();
