#include "app/startup/LoadingIdle.h"

#include <charconv>

#include "data/DataGame.h"
#include "data/RoomServices.h"
#include "data/ServiceSource.h"
#include "engine/ui/Graphic.h"
#include "framework/Extension.h"
#include "ui/WaitWindow.h"

namespace ZvLib {

int LoadingController::PictureNumber(std::string name) {
  for (std::size_t at = name.find("bkg"); at != std::string::npos; at = name.find("bkg")) name.erase(at, 3);
  int n = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, n);
  return (ec == std::errc() && ptr == end && n > 0) ? n : 0;
}

void LoadingController::onStart() {
  auto* background = Extension::FindChild<engine::ui::Image>(_transform(), "LoadingPanel/backgroud");
  const int n = PictureNumber(ZvData::DataGame::Instance()->scene()->backPic());
  if (background && n > 0 && static_cast<std::size_t>(n) <= picList.size())
    background->SetSprite(picList[n - 1]);
  if (IJoinGameManager* join = ServiceSource<IJoinGameManager>::Existing(); join && join->isInGameToJoin()) {
    _nextScene = SCENE::GAME;
    isInit_ = true;
    join->OnEnterGameRoom();
  }
  if (WaitWindow* wait = WaitWindow::Instance()) wait->show(0, false, nullptr);
}

}  // namespace ZvLib
