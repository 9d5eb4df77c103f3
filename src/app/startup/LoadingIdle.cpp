#include "app/startup/LoadingIdle.h"

#include "app/hall/JoinGameManager.h"

#include <algorithm>

#include "data/DataGame.h"
#include "data/RoomServices.h"
#include "framework/ServiceSource.h"
#include "engine/ui/Graphic.h"
#include "framework/Extension.h"
#include "game/scene/GameBackPanel.h"
#include "ui/WaitWindow.h"

namespace ZvLib {

int LoadingController::PictureNumber(std::string name) {
  // The loading scene shows the room's background by the same number the room's panel reads.
  return std::max(::GameBackPanel::PictureNumber(name), 0);
}

void LoadingController::onStart() {
  auto* background = Extension::FindChild<engine::ui::Image>(_transform(), "LoadingPanel/backgroud");
  const int n = PictureNumber(ZvData::DataGame::Instance()->scene()->backPic());
  if (background && n > 0 && static_cast<std::size_t>(n) <= picList.size())
    background->SetSprite(picList[n - 1]);
  bool pending = false;
  if (IJoinGameManager* join = ServiceSource<IJoinGameManager>::Existing(); join && join->isInGameToJoin()) {
    _nextScene = SCENE::GAME;
    isInit_ = true;
    pending = !join->OnEnterGameRoom();
  }
  WaitWindow* wait = WaitWindow::Instance();
  if (!wait) return;
  if (!pending) {
    wait->show(0, false, nullptr);
    return;
  }
  // A room change whose answers do not both come in time goes back to the hall.
  wait->show(JoinGameManager::kChangeTimeout, false, [] {
    if (JoinGameManager::IsCreatedInstance())
      static_cast<JoinGameManager*>(JoinGameManager::Instance())->ChangeTimedOut();
  });
}

}  // namespace ZvLib
