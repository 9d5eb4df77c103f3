// The component types of the game scene's panels, the idle countdown and the activity note,
// as the templates name them.
#pragma once

void RegisterPanelComponents();
