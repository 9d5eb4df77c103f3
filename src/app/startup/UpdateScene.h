// The update scene: waits until the update-server check is over, then shows the notices (when
// their switch is on) and the Enter button, which leads to the automatic login or to the login
// scene of the client's login type.
#pragma once

#include "framework/ControllerBase.h"

class ZvButton;
namespace engine::ui {
class Text;
}

namespace ZvLib {

class UpdatePanel : public ZvBehaviour {
 public:
  static constexpr const char* kName = "UpdatePanel";
  static constexpr int kVersionText = 150125;
  static constexpr int kMaintenanceText = 130493;
  void SetStatus(const std::string& text);
  void ShowEnter(bool show);
  void OnEnter();

 protected:
  void onAwake() override;

 private:
  engine::Ref<engine::ui::Text> status_;
  engine::Ref<ZvButton> enter_;
};

class UpdateController : public ControllerBase<UpdateController> {
 public:
  static constexpr const char* kName = "UpdateController";
  static constexpr int kWaitText = 171030006;
  // The scene after this one: AUTOLOGIN with a saved record, else by the client's login type.
  static SCENE ChooseNextScene();
  // Sets the panel's status text to a language text, when the scene is up.
  static void ShowStatusText(int key);
  UpdatePanel* panel() const { return updatePanel_.get(); }

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void OnReadSucc(std::int32_t, const std::any&);
  void ShowNoticeAndEnter();
  engine::Ref<UpdatePanel> updatePanel_;
};

}  // namespace ZvLib
