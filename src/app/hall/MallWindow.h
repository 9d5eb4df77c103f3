// The coin shop: the window with its table of coin packs (the catalogue of recharge type
// NewGoin), one cell per pack, and the hall's way of opening it by class name.
#pragma once

#include <optional>

#include "platform/payment/VipRecharge.h"
#include "ui/UITable.h"
#include "ui/WindowManager.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class MallWindow : public WindowBase {
 public:
  static constexpr const char* kName = "MallWindow";
  static constexpr const char* kItemTemplate = "UIItem/MallItem";
  static constexpr const char* kCellName = "cell";
  // The server's customer-service text.
  static constexpr std::int32_t kCustomerServiceKey = 200603005;

  // Opens the shop in the current scene, closing the window on top. True when it opened.
  static bool Open();
  // The hall's opener of the shop for the layers below (hall entry, the payment manager's
  // shortcut, web pages). Idempotent.
  static void RegisterService();

 protected:
  void OnInitView() override;
  void onStart() override;

 private:
  void OnItems(const ZvLib::VipRechargeList* items);

  engine::Ref<engine::ui::Text> customerService_;
  engine::Ref<UITable> table_;
};

class MallItem : public UITableItemBase {
 public:
  static constexpr const char* kName = "MallItem";
  static constexpr const char* kAtlas = "Atlas/Shop/Shop";
  // The text after the rate's number.
  static constexpr std::int32_t kRateUnitKey = 122008;

  void Clear() override { item_.reset(); }
  void init(const std::any& data) override;
  void show() override;
  // Starts the payment of the pack (no confirmation step: the platform's pay sheet confirms).
  void Buy();
  const std::optional<ZvData::VipRechargeItem>& item() const { return item_; }

 protected:
  void OnInitView() override;

 private:
  engine::Ref<engine::ui::Image> icon_;
  engine::Ref<engine::ui::Text> name_;
  engine::Ref<engine::SceneObject> discount_;
  engine::Ref<engine::ui::Text> discountText_;
  engine::Ref<engine::ui::Text> rate_;
  engine::Ref<engine::ui::Text> price_;
  std::optional<ZvData::VipRechargeItem> item_;
};
