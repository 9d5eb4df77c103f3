// Puts the hall in place: the component types of the hall templates and the room-entry
// service. Idempotent.
#pragma once

namespace ZvLib {

void RegisterHallComponents();
void InstallHallServices();

}  // namespace ZvLib
