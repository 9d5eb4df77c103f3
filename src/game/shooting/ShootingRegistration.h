// The component types of the seat, gun, bullet and net templates, and the bullet layers.
#pragma once

void RegisterShootingComponents();
