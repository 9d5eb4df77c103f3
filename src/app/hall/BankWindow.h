// Coin gifts between players: the bank manager's requests, the giving panel (amount, receiver,
// fee, the local checks and a confirmation before anything is sent, the result texts, the
// drop-down of earlier receivers) and the record panel with received and given gifts.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/IManager.h"
#include "framework/ManagerBase.h"
#include "handlers/HallServices.h"
#include "ui/UITable.h"
#include "ui/WindowManager.h"

class ZvButton;
namespace engine::ui {
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

class IBankManager : public ZvLib::IManager {
 public:
  virtual void ReqUserNickname(std::uint32_t uin) = 0;
  virtual void ReqPresentCond() = 0;
  virtual void ReqPresentCoin(std::uint32_t targetUin, std::int64_t coin, const std::string& passwd) = 0;
  virtual void ReqPresentRecord(ZvData::PresentRecodeType type) = 0;
};

class BankManager : public ZvLib::ManagerBase<BankManager, IBankManager> {
 public:
  static constexpr const char* kName = "BankManager";
  // A records answer that never comes ends the busy overlay with this text.
  static constexpr float kRecordWait = 10.f;
  static constexpr int kTimeOutText = 130328;

  void ReqUserNickname(std::uint32_t uin) override;
  void ReqPresentCond() override;
  void ReqPresentCoin(std::uint32_t targetUin, std::int64_t coin, const std::string& passwd) override;
  void ReqPresentRecord(ZvData::PresentRecodeType type) override;
  // The busy overlay of a records request.
  static void ShowRecordWait();
};

class BankWindow : public WindowBase {
 public:
  static constexpr const char* kName = "BankWindow";
};

class BankGivePanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "BankGivePanel";
  static constexpr std::int64_t CONST_GOLDNUM = 10000;
  // Toast texts of the checks of the Give button, in the order they are made.
  static constexpr int kNoAmount = 180301071;
  static constexpr int kNoReceiver = 130199;
  static constexpr int kNoNick = 150801;
  static constexpr int kSelf = 150179;
  static constexpr int kTooFewCoins = 130318;
  static constexpr int kUnknownId = 130297;

  struct Limits {
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t coins = 0;
    std::int64_t tax = 0;  // per 10000 of the amount
  };
  struct Amount {
    std::int64_t gold = 0;
    std::int64_t tax = 0;
  };
  // The amount an entered text stands for under the limits, with its fee (0 and 0 for text
  // that is no positive number).
  static Amount NormaliseAmount(const std::string& text, const Limits& limits);
  // The fee, rounded down; computed wide so that no product overflows.
  static std::int64_t Fee(std::int64_t tax, std::int64_t amount);
  // The text key of the first failed check, 0 when the gift may go.
  static int CheckGive(std::int64_t gold, std::int64_t tax, std::uint32_t selectUin,
                       const std::string& selectNick, std::uint32_t ownUin, std::int64_t coins);
  // The text key of a gift result, 0 for results shown by their code.
  static int ResultKey(std::int32_t result);
  static std::string ResultText(std::int32_t result);
  // The fee rate in percent as "GiveExplain3" shows it.
  static std::string PercentText(std::int64_t tax);
  // The receivers in the server's order, each uin once.
  static std::vector<ZvData::PresentPropsRecordInfo> UniqueReceivers(
      const std::vector<ZvData::PresentPropsRecordInfo>& records);
  // A receiver id typed in; none for an empty text, -1 style garbage or out-of-range text.
  static std::optional<std::uint32_t> ParseReceiver(const std::string& text, bool* empty);
  static std::string Trim(const std::string& text);
  // What the confirmation before a gift shows: receiver, id, amount and fee.
  static std::string ConfirmText(const std::string& nick, std::uint32_t uin, std::int64_t gold,
                                 std::int64_t tax);

  void OnReset();
  std::int64_t giveGold() const { return giveGold_; }
  std::uint32_t selectUin() const { return selectUin_; }

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void GiveCondition(std::int32_t, const std::any& param);
  void OnGetNickname(std::int32_t, const std::any& param);
  void OnSetIDHistoryList(std::int32_t, const std::any& param);
  void OnGiveRespone(std::int32_t, const std::any& param);
  void OnUpdateCoin(std::int32_t, const std::any&);
  void OnInputSubmit(const std::string& text);
  void OnInputGiveUinSubmit(const std::string& text);
  void OnBtnGiveClick();
  void OnBtnIDHistoryClick();
  void ShowGiveIDHistoryList(bool show);
  void RefreshGiveEnable();
  void ShowCoins();

  engine::Ref<engine::SceneObject> window_;
  engine::Ref<engine::ui::Text> userGoldNum_;
  engine::Ref<engine::ui::InputField> giveGoldNum_;
  engine::Ref<engine::ui::Text> givePerPrice_;
  engine::Ref<ZvButton> btnGive_;
  engine::Ref<engine::ui::InputField> inputID_;
  engine::Ref<engine::ui::Text> nickTxt_;
  engine::Ref<engine::SceneObject> btnOn_;
  engine::Ref<engine::SceneObject> btnOff_;
  engine::Ref<engine::ui::Text> giveExplain_[4];
  engine::Ref<engine::SceneObject> giveIDHistory_;
  engine::Ref<UITable> giveIDHistoryList_;
  std::int64_t giveGold_ = 0;
  std::int64_t giveTax_ = 0;
  std::int64_t maxNum_ = 0;
  std::int64_t minNum_ = 0;
  std::int64_t tax_ = 0;
  std::uint32_t totalRecharge_ = 0;
  std::string selectNick_;
  std::uint32_t selectUin_ = 0;
};

class BankRecordPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "BankRecordPanel";

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void OnSetData(std::int32_t, const std::any& param);
  engine::Ref<UITable> recvTable_;
  engine::Ref<engine::ui::Text> noRecvTxt_;
  engine::Ref<UITable> sendTable_;
  engine::Ref<engine::ui::Text> noSendTxt_;
  engine::Ref<engine::ui::Toggle> recvToggle_;
  engine::Ref<engine::ui::Toggle> sendToggle_;
};

class GiveIDItemCell : public UITableItemBase {
 public:
  static constexpr const char* kName = "GiveIDItemCell";
  void Clear() override { data_.reset(); }
  void init(const std::any& data) override;
  void show() override;

 protected:
  void onAwake() override;

 private:
  engine::Ref<engine::ui::Text> idTxt_;
  std::optional<ZvData::PresentPropsRecordInfo> data_;
};

class GiveRecordItemCell : public UITableItemBase {
 public:
  static constexpr const char* kName = "GiveRecordItemCell";
  void Clear() override { data_.reset(); }
  void init(const std::any& data) override;
  void show() override;
  // "yyyy-MM-dd HH:mm:ss" in local time.
  static std::string TimeText(std::uint32_t seconds);

 protected:
  void onAwake() override;

 private:
  engine::Ref<engine::ui::Text> nick_;
  engine::Ref<engine::ui::Text> idTxt_;
  engine::Ref<engine::ui::Text> goldTxt_;
  engine::Ref<engine::ui::Text> timeTxt_;
  engine::Ref<engine::SceneObject> recvTxt_;
  engine::Ref<engine::SceneObject> sendTxt_;
  std::optional<ZvData::PresentPropsRecordInfo> data_;
};
