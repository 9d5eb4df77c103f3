// Binds the message box and the busy overlay that the lower libraries use (data/MessageBox.h)
// to the toolkit's MessageNotify and WaitWindow. The start-up wiring calls
// RegisterOverlayServices once; a service registered earlier (a test's stand-in) is replaced.
#pragma once

namespace ZvLib {

void RegisterOverlayServices();

}  // namespace ZvLib
