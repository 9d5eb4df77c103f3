// Short non-modal messages: a toast that floats up and goes, a tip that stays a few seconds,
// and press tips shown while a finger holds a widget. Each tip is a component whose visible
// part (a framed text) comes from the object pools; toasts and timed tips live under the root
// "TipsManager" of "GlobalUI", press tips on the pressed widget. Main thread only.
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/ManagerBase.h"
#include "framework/ZvBehaviour.h"

class ZvText;

namespace ZvLib {

class TipItemBase;

class ITipItem {
 public:
  virtual ~ITipItem() = default;
  virtual void SetMsg(const std::string& msg) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// A tip as callers hold it: toasts and timed tips destroy themselves a few seconds after they
// are made, so a caller keeps a weak handle that reads as null once the tip is gone.
using TipRef = engine::Ref<TipItemBase>;

class ITipsManager : public IManager {
 public:
  virtual TipRef CreateTimeTip(const std::string& msg, float time = 3.0f) = 0;
  virtual TipRef CreatePressTip(const std::string& msg, engine::Transform* transform) = 0;
  virtual TipRef CreateToast(const std::string& msg) = 0;
  virtual TipRef CreatePressTipCustom(const std::string& msg, engine::Transform* transform) = 0;
};

class TipsManager : public ManagerBase<TipsManager, ITipsManager> {
 public:
  static constexpr const char* kName = "TipsManager";

  void Init() override;
  TipRef CreateTimeTip(const std::string& msg, float time = 3.0f) override;
  TipRef CreatePressTip(const std::string& msg, engine::Transform* transform) override;
  TipRef CreateToast(const std::string& msg) override;
  TipRef CreatePressTipCustom(const std::string& msg, engine::Transform* transform) override;
  engine::Transform* globalRoot() const { return _globalRoot.get(); }

 private:
  engine::Transform* Root();
  // A new object "TipsItem" under the root carrying a T that removes its object when it ends.
  template <typename T>
  T* MakeTimed(const std::string& msg);
  // The transform's object's T (added when it has none), with the message.
  template <typename T>
  static T* MakePress(const std::string& msg, engine::Transform* transform);
  engine::Ref<engine::Transform> _globalRoot;
};

class TipItemBase : public ZvBehaviour, public ITipItem {
 public:
  std::string itemPath;

  void SetMsg(const std::string& msg) override;
  void Show() override;
  void Hide() override;
  engine::SceneObject* tipObject() const { return _tipObj.get(); }
  engine::ui::RectTransform* frame() const { return _textBackTrans.get(); }
  ZvText* text() const { return _txtMsg.get(); }
  // A size estimate of the message without a layout pass: the widest line's advances in the
  // text's font and size (a character the font lacks counts the font size + 2) plus 20 wide,
  // (line spacing + font size + 4) per line plus 20 high. Needs the item; else nothing.
  void calSize();
  float estimatedWidth() const { return _width; }
  float estimatedHeight() const { return _height; }

 protected:
  void Awake() override { Clear(); }
  void onDestroy() override;
  // Makes the item from the pool when there is none; false when none can be made.
  bool MakeItem();
  void SizeFrame(float maxWidth);
  // Hands the item back to its pool.
  void Clear();
  // A toast or timed tip just shown: the others still showing under the same root move up by
  // its frame's height, so two messages of one moment never lie over each other.
  void MakeRoom();
  // A press tip: shows its item from `path` while the object is pressed, hides it on release.
  void ListenToPress(const char* path);

  engine::Ref<engine::SceneObject> _tipObj;
  std::string _strMsg;
  engine::Ref<ZvText> _txtMsg;
  engine::Ref<engine::ui::RectTransform> _textBackTrans;
  engine::Ref<engine::ui::RectTransform> _textTrans;
  float _width = 0;
  float _height = 0;
};

class TipItemToast : public TipItemBase {
 public:
  bool removeGO = false;
  float _waitTime = 1;
  float _showTime = 2;
  float _moveDist = 80;

 protected:
  void Start() override;
  void Update() override;

 private:
  float _startTime = 0;
  float _startY = 0;
  bool _started = false;
};

class TipItemTime : public TipItemBase {
 public:
  bool removeGO = false;
  float showTime = 2;

 protected:
  void Start() override;
};

class TipItemDownUp : public TipItemBase {
 protected:
  void Start() override;
};

}  // namespace ZvLib

class TipItemCustom : public ZvLib::TipItemBase {
 public:
  void Show() override;

 protected:
  void Start() override;
};
