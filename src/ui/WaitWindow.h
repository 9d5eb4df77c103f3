// The busy overlay: a full-screen layer over everything that blocks touches and the back key
// while a request is outstanding, with an optional description, an optional time-out (after
// which it hides itself and calls back) and an optional countdown of the remaining seconds.
// The time-out runs on the host's monotonic clock, so a change of the device clock neither
// fires it early nor keeps the back key blocked for good. One live instance, the last child
// of "GlobalUI"; it destroys itself on Event_Frame OnRelease. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "framework/ZvBehaviour.h"

class ZvText;

using OnWaitFunc = std::function<void(const std::any& param)>;

class IWaitWindow {
 public:
  virtual ~IWaitWindow() = default;
  virtual void show(float waitTime = 0, bool showTime = false, std::function<void()> timefunc = nullptr) = 0;
  virtual void show(const std::string& desc, float waitTime = 0, std::function<void()> timeFunc = nullptr) = 0;
  virtual void showWithParam(float waitTime, bool showTime, OnWaitFunc timefunc, std::any param = {}) = 0;
  virtual void hide() = 0;
};

class WaitWindow : public ZvLib::ZvBehaviour, public IWaitWindow {
 public:
  static constexpr const char* kName = "WaitWindow";
  static constexpr const char* kTemplate = "UIPanel/WaitWindow";

  // The live overlay, cloned and placed as the last child of "GlobalUI" when there is none.
  static WaitWindow* Instance();
  static bool IsCreatedInstance();

  void show(float waitTime = 0, bool showTime = false, std::function<void()> timefunc = nullptr) override;
  void show(const std::string& desc, float waitTime = 0, std::function<void()> timeFunc = nullptr) override;
  void showWithParam(float waitTime, bool showTime, OnWaitFunc timefunc, std::any param = {}) override;
  void hide() override;

 protected:
  void Awake() override;
  void Start() override {}
  void Update() override;

 private:
  void Clear();
  void BeginShow();
  void StartTimer(float waitTime, bool showTime);
  void OnSizeChange(int32_t id, const std::any& param);
  void OnRelease(int32_t id, const std::any& param);

  engine::Ref<engine::SceneObject> _window;
  float _waitTIme = 0;
  bool _timing = false;
  double _showStartTime = 0;  // host realtime seconds at the show
  engine::Ref<engine::ui::Text> _showTime;
  engine::Ref<ZvText> _txtDexc;
  bool _showTimeFlag = false;
  std::function<void()> _callBack;
  OnWaitFunc _callBackWithParam;
  std::any _prarm;
  static inline engine::Ref<WaitWindow> s_instance;
};
