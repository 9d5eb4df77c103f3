// Registers the game's input and lock-on components with the template loader.
#pragma once

void RegisterInputComponents();
