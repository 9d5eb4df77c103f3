/*
 * Carries a run from the start scene through the logo scene. StartPanel hands over to the main
 * controller; LogoController then times two stages, the logo and the warning, and the end of the
 * second asks the main controller for the next scene. The update check starts alongside, and
 * nothing here waits for its result. LogoBackgroudPanel only finds the images, which LogoManager
 * fills from a routine that may outlast the scene.
 */
#include "app/startup/StartScenes.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/startup/MainController.h"
#include "app/startup/UpdateManager.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Picture.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "resources/SoundManager.h"

namespace ZvLib {

void StartPanel::onStart() {
  if (auto* slider = Extension::FindChildObj(_transform(), "DownloadSlider")) slider->SetActive(false);
  if (auto* size = Extension::FindChildObj(_transform(), "UpdateSize")) size->SetActive(false);
  if (MainController* main = MainController::Self()) main->StartGame();
}

std::string LogoPanel::WarningText(std::string text) {
  static constexpr std::string_view kLiteral = "\\r\\n";
  // The search resumes two characters on, just past the line break it put in. In a\r\nb the
  // four-character literal at index 1 shrinks to two characters, and the search goes on at index
  // 3, the b.
  for (std::size_t at = text.find(kLiteral); at != std::string::npos; at = text.find(kLiteral, at + 2))
    text.replace(at, kLiteral.size(), "\r\n");
  return text;
}

void LogoPanel::onAwake() {
  warning_.Reset(Extension::FindChildObj(_transform(), "Warnning"));
  if (warning_) warning_->SetActive(false);
}

void LogoPanel::showWarning() {
  std::string configured;
  if (IConfigManager* config = ConfigManager::Instance()) configured = config->getString("CopyRight", "");
  if (auto* text = Extension::FindChild<engine::ui::Text>(_transform(), "Warnning/Version"))
    text->SetText(WarningText(std::move(configured)));
  if (warning_) warning_->SetActive(true);
}

void LogoController::onAwake() {
  ControllerBase::onAwake();
  startTime_ = engine::Time::time();
  _nextScene = SCENE::UPDATE;
  logoPanel_.Reset(Extension::FindChild<LogoPanel>(_transform(), "LogoPanel"));
}

void LogoController::onStart() {
  if (ISoundManager* sound = SoundManager::Instance()) sound->playBg("bgm/BGM1", 1.0f);
  if (auto* update = static_cast<IUpdateManagerFull*>(UpdateManager::Instance())) update->connect();
  // Time already spent since onAwake counts towards the logo: with showLogoTime 2 and 0.5 seconds
  // gone, the warning is due in 1.5 seconds. From 2 seconds on it shows at once, so the delay is
  // never negative.
  const double shown = engine::Time::time() - startTime_;
  if (shown >= showLogoTime) {
    ShowWarning();
  } else {
    Invoke([this] { ShowWarning(); }, static_cast<float>(showLogoTime - shown));
  }
}

void LogoController::ShowWarning() {
  // Scheduled whether or not the panel was found, so a scene without a LogoPanel still moves on.
  Invoke(
      [] {
        if (IMainController* main = IMainController::Get()) main->goNextScene();
      },
      showWarnTime);
  if (logoPanel_) logoPanel_->showWarning();
}

void LogoBackgroudPanel::onAwake() {
  if (LogoManager* logos = LogoManager::Instance()) {
    if (auto* logo = Extension::FindChild<engine::ui::Image>(_transform(), "Logo/Logo"))
      logos->SetLogoImage(logo);
    if (auto* back = Extension::FindChild<engine::ui::Image>(_transform(), "backgroud"))
      logos->SetBackImage(back);
  }
  if (auto* debug = Extension::FindChildObj(_transform(), "Debug")) {
    debug->SetActive(false);
    debug->SetActive(ClientInfo::Instance()->enableDebug());
  }
}

// The name is taken by value so that the coroutine owns its text across the wait. The image may be
// destroyed meanwhile, so only the weak reference is used afterwards.
engine::Routine LogoManager::Load(engine::ui::Image* image, std::string name) {
  engine::Ref<engine::ui::Image> target(image);
  if (!target) co_return;
  target->gameObject()->SetActive(false);
  const std::string path = engine::Paths::AssetsDir() + "/" + LanguageManager::GetNameWithSuffix(name);
  co_await engine::NextFrame{};
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!target) co_return;  // the scene went first
  // A missing or undecodable file keeps the old sprite, and the image is shown again either way.
  if (auto picture = bytes.empty() ? nullptr : engine::Picture::Decode(bytes)) {
    const engine::SpritePtr& old = target->sprite();
    const engine::Vector2 pivot = old ? old->pivot : engine::Vector2{0.5f, 0.5f};
    target->SetSprite(engine::Sprite::FromPicture(picture, pivot, name));
  }
  target->gameObject()->SetActive(true);
}

}  // namespace ZvLib
