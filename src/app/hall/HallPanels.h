// The hall's panels: the button bar (each button shown by its feature switch), the top bar
// (nick, level, coins, head picture), the room list with its four entries, and the help
// window.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/DataRoomList.h"
#include "data/DataSwitch.h"
#include "framework/ZvBehaviour.h"
#include "ui/WindowManager.h"

class ZvButton;
class MainButton;
class ZvText;
namespace engine::ui {
class Text;
class Image;
class Slider;
}  // namespace engine::ui

class HallButtonList : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "HallButtonList";

  struct Row {
    const char* node;
    bool main;  // a MainButton opening `window`, else a plain button
    SwitchDefine flag;
    const char* window;
  };
  // The bar's buttons in set-up order.
  static const Row kRows[9];

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  std::map<std::string, engine::Ref<MainButton>> mainButtons_;
  std::map<std::string, engine::Ref<ZvButton>> plainButtons_;
};

class HallTopPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "HallTopPanel";
  static constexpr const char* kHeadAtlas = "Atlas/AccountInfo/AccountInfo";
  // The picture of a head name the atlas does not hold.
  static constexpr const char* kSystemHead = "系统头像";
  // The tracking event of the add-coin button.
  static constexpr std::int32_t kAddCoinTrackEvent = 9010006;
  bool IsLevelText = true;

  void Refresh();
  void RefreshCoin();
  void RefreshHead();
  // The fill of the experience bar (0 with no total).
  static float ExpFill(std::uint64_t exp, std::uint64_t totalExp);

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void OnAccount(std::int32_t, const std::any&) { Refresh(); }
  void OnCoin(std::int32_t, const std::any&) { RefreshCoin(); }
  void OnHead(std::int32_t, const std::any&) { RefreshHead(); }
  engine::Ref<engine::ui::Image> head_;
  engine::Ref<engine::ui::Text> nick_;
  engine::Ref<engine::ui::Text> level_;
  engine::Ref<engine::ui::Text> coin_;
  engine::Ref<engine::ui::Slider> levelSlider_;
};

class RoomListItem : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "RoomListItem";
  // Shows the room (null hides the entry).
  void SetRoom(std::shared_ptr<ZvData::RoomItem> room);
  const std::shared_ptr<ZvData::RoomItem>& room() const { return room_; }
  // The coin-limit text of a room. Both 0 and the largest value mean "no upper limit".
  static std::string LimitText(std::int64_t minGold, std::int64_t maxGold);

 protected:
  void onAwake() override;

 private:
  void Click();
  std::shared_ptr<ZvData::RoomItem> room_;
  engine::Ref<ZvText> limit_;
  bool awake_ = false;
};

class HallRoomListPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "HallRoomListPanel";
  static constexpr float kRefreshSeconds = 15.f;
  // The room a new account is sent into once.
  static constexpr std::uint32_t kNewUserRoom = 0x1001000;

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void OnRoomList(std::int32_t, const std::any&);
  engine::Ref<RoomListItem> items_[4];
};

class HelpWindow : public WindowBase {
 public:
  static constexpr const char* kName = "HelpWindow";
};
