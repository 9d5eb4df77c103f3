// Registers the widgets, windows and overlays with the component registry so templates can
// name them ("ZvButton", "ZvText", "MessageNotify", ...). Call once at start-up after the
// toolkit's own registration (engine::RegisterUiComponents), before templates are loaded:
// the widgets that extend a toolkit control read that control's fields through its entry.
#pragma once

namespace ZvLib {

void RegisterWidgetComponents();

}  // namespace ZvLib
