// Connects the room and hall code to the UI toolkit: the message box and the busy overlay
// (ZvLib::RegisterOverlayServices), the red-dot manager's server answers to RedDotManager, and
// the red-dot manager's requests to ReqRedDotInfo and ReqSetRedDotStatus.
// The start-up wiring calls RegisterToolkitServices once; a service registered earlier (a
// test's stand-in) is replaced.
#pragma once

namespace ZvPacket {

void RegisterToolkitServices();

}  // namespace ZvPacket
