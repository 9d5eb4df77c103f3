// Joins the platform bridge and the login side at start-up: the client starter adds the
// client manager (which brings the bridge manager and, once the platform is initialised,
// calls MainController.InitFinish), unless a starter is already set, and the login manager's
// platform calls go to the bridge.
#pragma once

namespace ZvLib {

void InstallPlatformWiring();

}  // namespace ZvLib
