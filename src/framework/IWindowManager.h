// What callers hold of a window manager. The window manager (a component of the UI toolkit)
// implements it; the framework only needs to find one on a scene object.
#pragma once

namespace ZvLib {

class IWindowManager {
 public:
  virtual ~IWindowManager() = default;
};

}  // namespace ZvLib

// The toolkit's window manager is global, like the interface's callers expect.
using ZvLib::IWindowManager;
