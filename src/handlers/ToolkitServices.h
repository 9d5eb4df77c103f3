// Connects the room and hall code to the UI toolkit: the message box, the busy overlay and the
// red-dot manager's server answers go to the toolkit's MessageNotify, WaitWindow and
// RedDotManager, and the red-dot manager's requests to ReqRedDotInfo and ReqSetRedDotStatus.
// The start-up wiring calls RegisterToolkitServices once; a service registered earlier (a
// test's stand-in) is replaced.
#pragma once

namespace ZvPacket {

void RegisterToolkitServices();

}  // namespace ZvPacket
