/*
 * Moves the game from one scene to another, by identifier. changeScene checks the request and
 * records the target in _loadScene, onLoadScene picks the bundle or the built-in route, and a
 * coroutine then waits for the load over as many frames as it takes. Both routes end in Complete,
 * which makes the target current and runs the callback. A route that gives up sets _loadScene back
 * to NONE instead, since a target left there would make changeScene refuse the next request.
 */
#include "resources/LoadSceneManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/SceneLoader.h"
#include "framework/AsciiText.h"
#include "framework/ZvDebug.h"
#include "resources/AssetBundleLoaderManager.h"
#include "resources/ResourceManager.h"

namespace ZvLib {

namespace {

struct SceneEntry {
  SCENE id;
  const char* name;
  const char* path;
};

// The constructor copies the paths from here into _scenetList, so an identifier without a row
// cannot be changed to. NONE has no row on purpose of the lookups: changeScene(NONE) returns
// false.
constexpr SceneEntry kScenes[] = {
    {SCENE::START, "START", "Scenes/Start"},
    {SCENE::LOGO, "LOGO", "Scenes/Logo"},
    {SCENE::UPDATE, "UPDATE", "Scenes/Update"},
    {SCENE::AUTOLOGIN, "AUTOLOGIN", "Scenes/AutoLogin"},
    {SCENE::LOGIN, "LOGIN", "Scenes/Login"},
    {SCENE::LOGIN_WECHAT, "LOGIN_WECHAT", "Scenes/LoginWechat"},
    {SCENE::LOGIN_SDKANDGUEST, "LOGIN_SDKANDGUEST", "Scenes/Login_SdkAndGuest"},
    {SCENE::LOGIN_YUENAN, "LOGIN_YUENAN", "Scenes/Login_Yuenan"},
    {SCENE::HALL, "HALL", "Scenes/Hall"},
    {SCENE::GAME, "GAME", "Scenes/Game"},
    {SCENE::IDLE, "IDLE", "Scenes/Idle"},
    {SCENE::LOADING, "LOADING", "Scenes/Loading"},
    {SCENE::UPDATE_SKIN, "UPDATE_SKIN", "Skins/Scenes/Update_Skin"},
    {SCENE::HALL_SKIN, "HALL_SKIN", "Skins/Scenes/Hall_Skin"},
    {SCENE::GAME_SKIN, "GAME_SKIN", "Skins/Scenes/Game_Skin"},
};

std::string Lower(std::string_view s) { return ToLowerAscii(s); }

}  // namespace

LoadSceneManager::LoadSceneManager() {
  for (const auto& e : kScenes) _scenetList.emplace(e.id, e.path);
}

std::string LoadSceneManager::ScenePath(SCENE scene) {
  for (const auto& e : kScenes)
    if (e.id == scene) return e.path;
  return {};
}

// Yields a printable string for any value, because changeScene builds its log line from it before
// the identifier is checked.
const char* LoadSceneManager::SceneName(SCENE scene) {
  if (scene == SCENE::NONE) return "NONE";
  for (const auto& e : kScenes)
    if (e.id == scene) return e.name;
  return "?";
}

// True means that a load was started, not that it succeeded: a later failure is seen only in
// curScene staying as it was and the callback not running. Asking for the current scene gives
// false, so changeScene(START) right after construction does nothing.
bool LoadSceneManager::changeScene(SCENE next) {
  engine::Console::Info(std::string("changeScene scene = ") + SceneName(next));
  auto it = _scenetList.find(next);
  if (it == _scenetList.end() || next == _curScene) return false;
  // One target and one callback: a second change during a load would finish the first one's
  // work with the wrong scene.
  if (_loadScene != SCENE::NONE) {
    engine::Console::Warning(std::string("changeScene refused while loading ") + SceneName(_loadScene));
    return false;
  }
  // Recorded before the routine starts, because Complete and the failure branches both work on it.
  _loadScene = next;
  onLoadScene(it->second);
  return true;
}

void LoadSceneManager::onLoadScene(const std::string& value) {
  if (ResourceManager::Instance()->useAssetBundle()) {
    // Bundles are asked for by the lower-case path, so HALL becomes "scenes/hall". If the loader
    // has no such bundle, the built-in route gets the path in its original case.
    const std::string name = Lower(value);
    if (IAssetBundleLoaderManager* loader = AssetBundleLoaderManager::Instance())
      if (loader->getResource(name)) {
        StartRoutine(assetBundleLoadProc(name));
        return;
      }
  }
  StartRoutine(loadProc(value));
}

// Both scene fields are settled before the callback runs, so the callback may itself call
// changeScene without being refused as a change during a load.
void LoadSceneManager::Complete() {
  _curScene = _loadScene;
  _loadScene = SCENE::NONE;
  if (_finishCallBack) {
    // Cleared before the call, so that a callback may set the next one.
    LoadSceneFinish callback = std::move(_finishCallBack);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // test in the next Complete.
    _finishCallBack = nullptr;
    callback();
  }
}

engine::Routine LoadSceneManager::loadProc(std::string value) {
  std::shared_ptr<engine::AsyncOperation> op =
      engine::SceneLoader::LoadSceneAsync(value, engine::LoadSceneMode::Additive);
  if (!op) {  // the host logged why; the change does not complete, a later one may be asked
    _loadScene = SCENE::NONE;
    co_return;
  }
  op->allowSceneActivation = true;
  // g++ 12: the awaiter is a local, and the predicate captures nothing non-trivial.
  const engine::AsyncOperation* pending = op.get();
  engine::WaitUntil loaded{[pending] { return pending->isDone(); }};
  // op lives in the coroutine frame across this wait, which keeps the object behind the raw
  // pointer alive.
  co_await loaded;
  if (op->failed()) {
    _loadScene = SCENE::NONE;
    co_return;
  }
  ZvDebug::DebugF("Scene = {0} Loading complete", value);
  engine::Scene* scene = op->scene();
  engine::SceneManager& scenes = engine::Host::Current().sceneManager();
  // The old scenes go only after the new one has loaded, so a failed load leaves the player where
  // they were.
  for (engine::Scene* s : scenes.scenes()) {
    if (s == scene) continue;
    ZvDebug::Debug(s->name());
    engine::SceneLoader::UnloadSceneAsync(s);
  }
  Complete();
}

engine::Routine LoadSceneManager::assetBundleLoadProc(std::string bundleName) {
  // GetCacheItem is called on the concrete class, hence the cast. A null loader, item or bundle
  // ends up as an empty path list, and that as an empty text, so one test below covers them all.
  AssetBundleLoaderManager* loader =
      dynamic_cast<AssetBundleLoaderManager*>(AssetBundleLoaderManager::Instance());
  AssetBundleItemPtr item = loader ? loader->GetCacheItem(bundleName) : nullptr;
  const auto paths =
      item && item->assetBundle() ? item->assetBundle()->GetAllScenePaths() : std::vector<std::string>{};
  std::optional<std::string> text =
      paths.empty() ? std::nullopt : item->assetBundle()->LoadSceneText(paths.front());
  if (!text) {
    _loadScene = SCENE::NONE;
    co_return;
  }
  // Only the first scene of the bundle is loaded. The mode is Single here, and this route has no
  // unload loop of its own as loadProc has.
  std::shared_ptr<engine::AsyncOperation> op = engine::SceneLoader::LoadSceneFromTextAsync(
      paths.front(), std::move(*text), engine::LoadSceneMode::Single);
  op->allowSceneActivation = true;
  // g++ 12: the awaiter is a local, and the predicate captures nothing non-trivial.
  const engine::AsyncOperation* pending = op.get();
  engine::WaitUntil loaded{[pending] { return pending->isDone(); }};
  co_await loaded;
  if (op->failed()) {
    _loadScene = SCENE::NONE;
    co_return;
  }
  engine::Console::Info("Loading complete");
  // The loader may have been released during the load: look it up again.
  if (AssetBundleLoaderManager::IsCreatedInstance())
    AssetBundleLoaderManager::Instance()->unloadResouce(bundleName);
  Complete();
}

}  // namespace ZvLib
