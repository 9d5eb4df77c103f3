// fishclient: the game client. The host loop and its options come with the host core.
#include "framework/ZvDebug.h"

int main(int, char**) {
  ZvLib::ZvDebug::Info("fishclient starting");
  return 0;
}
