// One shoal of the scene timeline: its scene-shoal row, the time it takes to cross the screen
// and its formations in the order they were built.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "config/dict/DictManager.h"
#include "engine/core/KeptBlocks.h"
#include "data/FormationInfo.h"

namespace ZvData {

using ShoalRow = ZvDict::RowPtr<ZvDict::tDictSceneShoal>;
using FormationPtr = std::shared_ptr<FormationInfo>;

class IShoalInfo {
 public:
  virtual ~IShoalInfo() = default;
  virtual const ShoalRow& config() const = 0;
  virtual void config(ShoalRow row) = 0;
  virtual float duration() const = 0;
  virtual void duration(float seconds) = 0;
  virtual std::vector<FormationPtr> getFormationList() const = 0;
  virtual void Clear() = 0;
};

class ShoalInfo final : public IShoalInfo {
 public:
  // From the kept blocks, like the shoal's other records.
  using FormationList = std::vector<FormationPtr, engine::KeptAllocator<FormationPtr>>;

  const ShoalRow& config() const override { return config_; }
  void config(ShoalRow row) override { config_ = std::move(row); }
  float duration() const override { return duration_; }
  void duration(float seconds) override { duration_ = seconds; }
  std::uint32_t id() const { return id_; }
  void setId(std::uint32_t id) { id_ = id; }

  // Stored under its id (replacing one with that id, which keeps its place); null ignored.
  void addFormation(const FormationPtr& formation);
  FormationPtr getFormation(std::uint32_t id) const;
  // In the order the formations were first added.
  std::vector<FormationPtr> getFormationList() const override { return {formations_.begin(), formations_.end()}; }
  // The same without a copy.
  const FormationList& formations() const { return formations_; }
  std::size_t getFishCount() const;
  // Id 0, duration 0, no row; every formation cleared and dropped.
  void Clear() override;

 private:
  std::uint32_t id_ = 0;
  float duration_ = 0;
  ShoalRow config_;
  FormationList formations_;
};

}  // namespace ZvData
