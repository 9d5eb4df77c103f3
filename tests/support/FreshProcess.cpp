// Compiled into every test program: before each test, what the program's tests share only
// because they run in one process is put back as a new client process has it, so that a test
// passes alone, run whole and in any order. State the client itself keeps too long is fixed in
// the client, not here.
#include "FreshProcess.h"

#include <gtest/gtest.h>

#include "app/hall/ReportWindow.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataMail.h"
#include "data/DataNewBroadcast.h"
#include "data/DataNotice.h"
#include "data/DataRoomList.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "data/GameSceneServices.h"
#include "data/MessageBox.h"
#include "engine/core/Console.h"
#include "framework/Manager.h"
#include "framework/ServiceSource.h"
#include "game/shooting/GameShootManager.h"
#include "net/http/URLManager.h"
#include "platform/client/ClientAndroid.h"
#include "platform/payment/VipRecharge.h"
#include "ui/ScreenInfo.h"

namespace {

// Clears a data module when an earlier test made it (a first test makes it as it always did).
template <typename T>
void ClearModule() {
  if (T* module = T::instanceNotAuto()) module->Clear();
}

}  // namespace

void fishtest::StartAsANewProcess() {
  // A client run fills these once from its servers; in one process each test is a new run.
  ClearModule<ZvData::DataGame>();
  ClearModule<ZvData::DataMail>();
  ClearModule<ZvData::DataNewBroadcast>();
  ClearModule<ZvData::DataNotice>();
  ClearModule<ZvData::DataRoomList>();
  ClearModule<ZvData::DataSwitch>();
  ClearModule<ZvData::DataUser>();
  // Made once per client run: they read the package's configuration and the data folder
  // when made, the catalogue keeps the packs of the run's first shop opening, the language
  // manager the texts and language of the run's package, and the shooting rules the run's
  // first game.
  DiscardManager<ZvLib::ConfigManager>();
  DiscardManager<ZvLib::URLManager>();
  DiscardManager<ZvLib::VipRechargeManager>();
  DiscardManager<ZvLib::LanguageManager>();
  // The records manager remembers a normal room entered until the hall is entered again: a
  // test that ends in a room would have the next test's hall ask for the room's records.
  DiscardManager<ReportManager>();
  GameShootManager::DiscardInstanceForTests();
  // The client information is filled from the run's activity, which names only what it has,
  // and the platform bridge keeps the parameters it first read from it (a channel kit's run
  // would have the next run start through the kit, with the kit's servers).
  ZvLib::ClientInfo::DiscardInstanceForTests();
  ClientAndroid::DiscardInstanceForTests();
  // A client run's start switches the console off until its configuration says otherwise,
  // and measures the screen of its window; a new process has the console on and no measure.
  engine::Console::SetEnabled(true);
  ScreenInfo::DiscardInstanceForTests();
  // A new process has no game scene registered: the start-up wiring registers it on each
  // client start, and a test that starts no client must not get a live game controller's
  // effects from an earlier one.
  ZvLib::ServiceSource<IGameController>::Set({});
  // Likewise the message box and busy overlay: a test that shows them registers its own.
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set({});
}

namespace {

class FreshProcess : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { fishtest::StartAsANewProcess(); }
};

}  // namespace

// The session-bus library SDL loads (for a window, or for audio when a display is set) keeps
// one buffer for the life of the process: in any program that may start SDL.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
  return true;
}();

}  // namespace
