// Keeps every component type of this folder in the program, so scene files can name them.
#pragma once

// Component types register from static initialisers, which the linker drops with any object
// file nothing refers to. Calling this (the app does, at start-up) refers to each of them.
void RegisterAdsTypes();
