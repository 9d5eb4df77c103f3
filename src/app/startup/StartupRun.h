// The client's run from its first scene: registers every library's scene components, takes
// the command line's presses, and loads the start scene, whose main controller starts the
// client.
#pragma once

#include <string>
#include <vector>

namespace ZvLib {

// Removes "--press NAME[,NAME...]" (or "--press=...") from the arguments into `names`. False,
// with a message, for a press option without names.
bool TakePressOption(std::vector<std::string>& args, std::vector<std::string>& names, std::string& error);
// Registers the component types of every library (as the templates name them).
void RegisterAllComponents();
// On the current host: registrations, the presses, then the start scene "Scenes/Start". False
// when the start scene cannot be loaded.
bool BeginClientRun(const std::vector<std::string>& presses);

}  // namespace ZvLib
