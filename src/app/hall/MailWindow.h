// The mailbox: the mail manager (requests, the list model built from the server's answers, the
// badge of the hall's mail button), the window with its list of mails, one list row, and the
// detail panel with up to four reward slots and the claim (or confirm) button.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataMail.h"
#include "framework/IManager.h"
#include "framework/ManagerBase.h"
#include "handlers/HallServices.h"
#include "ui/UITable.h"
#include "ui/WindowManager.h"

class ZvButton;
namespace engine::ui {
class Toggle;
class ToggleGroup;
class Text;
}  // namespace engine::ui

class IMailService : public ZvLib::IManager, public IMailManager {
 public:
  virtual void SendMailListReq() = 0;
  virtual void SendMailRewardReq(std::int32_t mailId) = 0;
  virtual void SendReadMailReq(std::uint32_t mailId) = 0;
};

class MailManager : public ZvLib::ManagerBase<MailManager, IMailService> {
 public:
  static constexpr const char* kName = "MailManager";
  enum class MailRewardResult : std::int32_t { Fail = -1, NoneReward = 0, Success = 1 };
  static constexpr int kRewardOkText = 130335;
  static constexpr int kRewardFailText = 130334;

  // Makes the manager the one the mail handlers reach.
  static void RegisterService();

  void SendMailListReq() override;
  void SetMailList(const std::vector<FishStructs::NewMailInfo>& mailList) override;
  void SendMailRewardReq(std::int32_t mailId) override;
  void OnRecvMailRewardRsp(std::int32_t result) override;
  void SendReadMailReq(std::uint32_t mailId) override;
  void OnRecvReadMailRsp(const ZvData::CurrentMailInfo& info) override;
  void OnRecvNewMail(const std::vector<FishStructs::NewMailInfo>& mailList) override;

  // "yyyy.MM.dd HH:mm:ss" cut by position from a 14-character send time; "" when shorter.
  static std::string TransformTimeInfo(const std::string& sendTime);

 private:
  static void Append(const std::vector<FishStructs::NewMailInfo>& mailList);
  static void PushBadge();
};

class MailWindow : public WindowBase {
 public:
  static constexpr const char* kName = "MailWindow";
  // Asks the server for the mail's content unless that mail is already the open one, so
  // re-showing the selected row or refreshing the list does not ask again.
  void OpenMail(std::uint32_t mailId);
  // The detail was put away: the next opening of any mail, the same one too, asks again.
  void DetailHidden() { openMail_.reset(); }

 protected:
  void OnInitView() override;
  void onShow() override;

 private:
  void RefreshUI(std::int32_t, const std::any&);
  void ReadMail(std::int32_t, const std::any& param);
  engine::Ref<engine::SceneObject> goNonMailNotify_;
  engine::Ref<engine::SceneObject> goMailInfoPanel_;
  engine::Ref<UITable> tableList_;
  // Shared with the list entries, which hand it to their rows.
  engine::Ref<engine::ui::ToggleGroup> toggleGroup_;
  std::optional<std::uint32_t> openMail_;
};

class MailItemPanel : public UITableItemBase {
 public:
  static constexpr const char* kName = "MailItemPanel";
  void Clear() override { data_.reset(); }
  void init(const std::any& data) override;
  void show() override;
  const std::shared_ptr<ZvData::MailItem>& data() const { return data_; }

 protected:
  void onAwake() override;

 private:
  void OnToggChange(bool isOn);
  engine::Ref<engine::ui::Text> title_;
  engine::Ref<engine::ui::Text> sender_;
  engine::Ref<engine::ui::Text> time_;
  engine::Ref<engine::ui::Toggle> toggle_;
  std::shared_ptr<ZvData::MailItem> data_;
};

class MailInfoPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "MailInfoPanel";
  static constexpr int ITEM_COUNT = 4;
  static constexpr int kGreeting = 130038;
  static constexpr int kClaimText = 130041;
  static constexpr std::uint32_t kGunItem = 5999999;
  static constexpr const char* kCommonAtlas = "Atlas/Common/Common2";

  // What one reward slot shows: a picture of the common atlas for coins, tickets and diamonds,
  // else an item whose picture comes from the item catalogue.
  struct RewardSlot {
    std::string sprite;
    std::string count;
    std::uint32_t itemId = 0;  // 0 for coins, tickets and diamonds
  };
  // The slots in order (coin, ticket, money, then the "id:count;..." items), at most four;
  // `errors` receives the log lines of malformed or surplus item entries.
  static std::vector<RewardSlot> RewardSlots(std::int64_t coin, std::int64_t money, std::int64_t ticket,
                                             const std::string& items, std::vector<std::string>* errors);
  // The atlas of an item's picture.
  static const char* ItemAtlas(std::uint32_t itemId);

  void ShowMailInfo(const ZvData::CurrentMailInfo& info);
  void HideReward();
  const ZvData::CurrentMailInfo& mailInfo() const { return mailInfo_; }

 protected:
  void onAwake() override;

 private:
  void InitGoRewardList();
  void OnBtnSureClick();
  engine::Ref<engine::SceneObject> window_;
  engine::Ref<ZvButton> btnSure_;
  engine::Ref<engine::ui::Text> txtMailInfo_;
  std::vector<engine::Ref<engine::SceneObject>> goNormalRewardList_;
  ZvData::CurrentMailInfo mailInfo_;
  // Counts the mails shown, so a late item picture never lands on a later mail's slot.
  std::uint64_t shown_ = 0;
};
