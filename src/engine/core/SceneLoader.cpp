#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"

namespace engine {

namespace {
constexpr const char* kSceneEnding = ".tpl.json";
}

// Advances the operations of the current host once per frame; lives on a hidden object kept
// across scene loads, so that its operations end with the host.
class SceneLoaderDriver : public Component {
 public:
  static SceneLoaderDriver& Get() {
    if (SceneLoaderDriver* d = s_driver.get()) return *d;
    SceneObject* o = SceneObject::Create("[SceneLoader]");
    DontDestroyOnLoad(o);
    SceneLoaderDriver* d = o->AddComponent<SceneLoaderDriver>();
    s_driver.Reset(d);
    return *d;
  }
  void Add(std::shared_ptr<AsyncOperation> op) {
    ops_.push_back(std::move(op));
    Host::Current().RunNextFrameAtOnce();
  }

 protected:
  // A load's frames only wait for its next stage, and the frame after its last stage runs the
  // new objects' Starts and whatever awaited the load: none of them waits for the frame cap. A
  // load held before its activation leaves the frames as they are.
  void Update() override {
    // Operations started during this pass wait for the next frame.
    auto ops = ops_;
    bool advanced = false;
    for (auto& op : ops) {
      if (!Held(*op)) advanced = true;
      Advance(*op);
    }
    std::erase_if(ops_, [](const auto& op) { return op->done_; });
    if (advanced) Host::Current().RunNextFrameAtOnce();
  }

 private:
  static bool Held(const AsyncOperation& op) {
    return !op.done_ && op.kind_ == AsyncOperation::Kind::Load && op.stage_ >= 2 && !op.allowSceneActivation;
  }

  static void Fail(AsyncOperation& op, std::string error) {
    Console::Error("scene " + op.path_ + ": " + error);
    op.error_ = std::move(error);
    op.failed_ = true;
    op.done_ = true;
  }

  static void Parse(AsyncOperation& op) {
    std::string text = op.text_;
    if (!op.fromText_) {
      const std::string file = Resources::FindFile(op.path_, {kSceneEnding});
      auto read = file.empty() ? std::nullopt : ReadWholeFile(file);
      if (!read) return Fail(op, "cannot read the scene file");
      text = std::move(*read);
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("root") || !j["root"].is_object())
      return Fail(op, "not a scene description");
    const nlohmann::json& root = j["root"];
    if (root.contains("components") && !root["components"].empty())
      Console::Warning("scene " + op.path_ + ": the scene node's components are left out");
    if (root.contains("children")) {
      if (!root["children"].is_array()) return Fail(op, "children is no list");
      // A scene file may come from a downloaded bundle: members of the wrong kind are passed on
      // or left out, never read as another kind (which throws).
      const nlohmann::json format = j.contains("format") ? j["format"] : nlohmann::json("template/1");
      for (const auto& child : root["children"]) {
        nlohmann::json one = {{"format", format}, {"root", child}};
        std::vector<std::string> errors;
        const std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                     ? child["name"].get<std::string>()
                                     : std::string();
        auto tpl = Template::Parse(one.dump(), op.path_ + "/" + name, &errors);
        for (const auto& e : errors) Console::Error(e);
        if (!tpl) return Fail(op, "root object " + name + " is no template");
        op.roots_.push_back(std::move(tpl));
      }
    }
  }

  static void Activate(AsyncOperation& op) {
    SceneManager& sm = Host::Current().sceneManager();
    Scene* scene = sm.CreateScene(op.path_);
    if (!scene) return Fail(op, "a scene of that name is loaded already");
    Scene* previous = sm.GetActiveScene();
    const int previousHandle = previous ? previous->handle() : 0;
    sm.SetActiveScene(scene);
    for (const auto& tpl : op.roots_) Instantiate(*tpl);
    op.roots_.clear();
    op.handle_ = scene->handle();
    if (op.mode_ == LoadSceneMode::Single) {
      for (Scene* s : sm.scenes())
        if (s != scene) sm.UnloadScene(s);
    } else {
      for (Scene* s : sm.scenes())
        if (s->handle() == previousHandle) sm.SetActiveScene(s);
    }
    op.progress_ = 1;
    op.done_ = true;
  }

  static void Advance(AsyncOperation& op) {
    if (op.done_) return;
    if (op.kind_ == AsyncOperation::Kind::Unload) {
      SceneManager& sm = Host::Current().sceneManager();
      for (Scene* s : sm.scenes())
        if (s->handle() == op.handle_) {
          if (!sm.UnloadScene(s)) {
            s->unloading_ = false;  // it stays, and so it is drawn again
            return Fail(op, "the last scene cannot be unloaded");
          }
          op.progress_ = 1;
          op.done_ = true;
          return;
        }
      op.progress_ = 1;  // gone already
      op.done_ = true;
      return;
    }
    switch (op.stage_) {
      case 0:
        Parse(op);
        if (op.done_) return;
        op.progress_ = 0.5f;
        op.stage_ = 1;
        return;
      case 1:
        op.progress_ = 0.9f;
        op.stage_ = 2;
        return;
      default:
        if (op.allowSceneActivation) Activate(op);
        return;
    }
  }

  static inline Ref<SceneLoaderDriver> s_driver;
  std::vector<std::shared_ptr<AsyncOperation>> ops_;
};

Scene* AsyncOperation::scene() const {
  if (kind_ != Kind::Load || !done_ || failed_) return nullptr;
  for (Scene* s : Host::Current().sceneManager().scenes())
    if (s->handle() == handle_) return s;
  return nullptr;
}

bool SceneLoader::Exists(std::string_view path) {
  return Resources::IsSafePath(path) && !Resources::FindFile(path, {kSceneEnding}).empty();
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view path, LoadSceneMode mode) {
  if (!Exists(path)) {
    Console::Error("scene " + std::string(path) + ": no such scene file (" + std::string(path) +
                   kSceneEnding + ")");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->path_ = std::string(path);
  op->mode_ = mode;
  SceneLoaderDriver::Get().Add(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneFromTextAsync(std::string name, std::string text,
                                                                    LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->path_ = std::move(name);
  op->text_ = std::move(text);
  op->fromText_ = true;
  op->mode_ = mode;
  SceneLoaderDriver::Get().Add(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->isLoaded()) return nullptr;
  // The scene leaves the screen now, in the frame that asks: a scene change asks in the frame
  // its new scene is made, which is then drawn alone. The last ordinary scene stays (that
  // unload fails), and so does the persistent one (not an ordinary scene).
  SceneManager& sm = Host::Current().sceneManager();
  if (sm.sceneCount() > 1 && sm.GetSceneByName(scene->name()) == scene) scene->unloading_ = true;
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Unload;
  op->path_ = scene->name();
  op->handle_ = scene->handle();
  SceneLoaderDriver::Get().Add(op);
  return op;
}

}  // namespace engine
