#include "game/scene/GameBackPanel.h"

#include <charconv>

#include "framework/Events.h"
#include "game/scene/EffectInterfaces.h"
#include "ui/ScreenInfo.h"

void GameBackPanel::onAwake() {
  ZvBehaviour::onAwake();
  if (engine::SceneObject* bg = gameObject()->FindChild("bgImage"))
    if (auto* r = bg->GetComponent<engine::SpriteRenderer>()) {
      _bgImage.Reset(r);
      designScale_ = r->transform()->localScale();
    }
  FitScreen();
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&GameBackPanel::OnNotifySizeChange>(this));
}

void GameBackPanel::OnNotifySizeChange(std::int32_t, const std::any&) { FitScreen(); }

// The picture is drawn for the design screen; on other shapes it stretches with the world, as
// the fish paths do, so that no edge of the sea shows.
void GameBackPanel::FitScreen() {
  engine::SpriteRenderer* bg = _bgImage.get();
  if (!bg) return;
  ScreenInfo* screen = ScreenInfo::Instance();
  bg->transform()->SetLocalScale(
      {designScale_.x * screen->ratioX(), designScale_.y * screen->ratioY(), designScale_.z});
}

int GameBackPanel::PictureNumber(const std::string& name) {
  std::string rest;
  for (std::size_t i = 0; i < name.size();) {
    if (name.compare(i, 3, "bkg") == 0) {
      i += 3;
    } else {
      rest += name[i++];
    }
  }
  int n = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // A name that does not reduce to a number is a table mistake: the picture stays.
  if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return 0;
  return n;
}

void GameBackPanel::setBackPic(const std::string& name, bool first) {
  if (name.empty()) return;
  if (!first)
    if (auto* fx = FindInterface<ISceneChangeBgEffectMgr>(gameObject()))
      fx->playEffect(shown_ > 0 ? "bkg" + std::to_string(shown_) : std::string());
  const int n = PictureNumber(name);
  if (n < 1 || n > static_cast<int>(pictures.size())) return;
  shown_ = n;
  if (engine::SpriteRenderer* r = _bgImage.get()) r->SetSprite(pictures[n - 1]);
}
