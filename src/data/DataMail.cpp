/*
 * Holds the shared mail entries in display order, with additions at either end, and finds them by
 * a linear scan on their id. Both ways in refuse null, which is why the loops here dereference
 * entries unchecked.
 */
#include "data/DataMail.h"

#include <algorithm>

namespace ZvData {

bool DataMail::Contains(const std::shared_ptr<MailItem>& mail) const {
  return std::find(mailList_.begin(), mailList_.end(), mail) != mailList_.end();
}

void DataMail::AddMail(const std::shared_ptr<MailItem>& mail) {
  if (!mail || Contains(mail)) return;
  mailList_.push_back(mail);
}

void DataMail::InsertMail(const std::shared_ptr<MailItem>& mail) {
  if (!mail || Contains(mail)) return;
  mailList_.insert(mailList_.begin(), mail);
}

void DataMail::RemoveMail(std::int32_t mailId) {
  std::erase_if(mailList_, [mailId](const std::shared_ptr<MailItem>& m) {
    // Compared in 64 bits, because as 32-bit unsigned -1 would equal the id 4294967295.
    return static_cast<std::int64_t>(m->mailId) == static_cast<std::int64_t>(mailId);
  });
}

// An id that is not listed deselects every entry.
void DataMail::SetSelectedMailItem(std::uint32_t mailId) {
  for (auto& m : mailList_) m->isSelected = m->mailId == mailId;
}

std::shared_ptr<MailItem> DataMail::GetMailIdByMailId(std::uint32_t mailId) const {
  for (const auto& m : mailList_) {
    if (m->mailId == mailId) return m;
  }
  return nullptr;
}

}  // namespace ZvData
