/*
 * Keeps the formations in a flat list searched front to back by id, and replacing one swaps the
 * pointer in its slot.
 */
#include "data/ShoalInfo.h"

namespace ZvData {

void ShoalInfo::addFormation(const FormationPtr& formation) {
  if (!formation) return;
  for (auto& f : formations_) {
    if (f->id() == formation->id()) {
      f = formation;
      return;
    }
  }
  formations_.push_back(formation);
}

FormationPtr ShoalInfo::getFormation(std::uint32_t id) const {
  for (const auto& f : formations_) {
    if (f->id() == id) return f;
  }
  return nullptr;
}

std::size_t ShoalInfo::getFishCount() const {
  std::size_t n = 0;
  for (const auto& f : formations_) n += f->fishIds().size();
  return n;
}

void ShoalInfo::Clear() {
  id_ = 0;
  duration_ = 0;
  config_.reset();
  // Runs on the shared objects themselves, so other holders of these pointers see the effect too.
  for (auto& f : formations_) f->Clear();
  formations_.clear();
}

}  // namespace ZvData
