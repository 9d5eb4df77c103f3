// The player's mail list, in display order. Entries compare by identity: one entry object is
// never listed twice, but two entries with the same id can be.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataModule.h"
#include "engine/core/Object.h"

namespace engine::ui {
class ToggleGroup;
}  // namespace engine::ui

namespace ZvData {

enum class MailType : std::int32_t { Unknow = 0, RechargeRecoup = 4, GiveCoin = 100 };

struct MailItem {
  MailType mailType = MailType::Unknow;
  std::uint32_t mailId = 0;
  std::string senderName;
  std::string title;
  std::string sendTime;
  bool isSelected = false;
  // The mail window's toggle group, handed to every entry's list row; not owned, so it reads
  // as null once the window is gone.
  engine::Ref<engine::ui::ToggleGroup> toggleGroup;
};

class DataMail : public DataModule<DataMail> {
 public:
  static constexpr const char* kName = "DataMail";

  void AddMail(const std::shared_ptr<MailItem>& mail);
  void InsertMail(const std::shared_ptr<MailItem>& mail);
  // Removes every entry with that id (a negative id matches nothing).
  void RemoveMail(std::int32_t mailId);
  void SetSelectedMailItem(std::uint32_t mailId);
  std::shared_ptr<MailItem> GetMailIdByMailId(std::uint32_t mailId) const;
  std::size_t GetMailCount() const { return mailList_.size(); }
  std::vector<std::shared_ptr<MailItem>> GetMailList() const { return mailList_; }

  void Clear() override { mailList_.clear(); }
  void OnLogin() override { Clear(); }
  void OnLogout() override { Clear(); }

 private:
  bool Contains(const std::shared_ptr<MailItem>& mail) const;

  std::vector<std::shared_ptr<MailItem>> mailList_;
};

}  // namespace ZvData
