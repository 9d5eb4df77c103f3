#include "handlers/ToolkitServices.h"

#include <vector>

#include "handlers/HallRequests.h"
#include "handlers/HallServices.h"
#include "ui/OverlayServices.h"
#include "ui/RedDotManager.h"

namespace ZvPacket {

namespace {

class ToolkitRedDots final : public ZvLib::IRedDotReplies {
 public:
  void RecvRedDotInfo(const std::vector<FishStructs::RedPointInfo>& redPointStatus) override {
    std::vector<ZvLib::RedPointRecord> records;
    for (const auto& p : redPointStatus)
      records.push_back({p.redPointType, p.redPointId, p.status, p.clearFlag});
    ZvLib::RedDotManager::Instance()->RecvRedDotInfo(records);
  }
  void RecvSetRedDotStatus(std::uint32_t result) override {
    ZvLib::RedDotManager::Instance()->RecvSetRedDotStatus(static_cast<std::int32_t>(result));
  }
};

}  // namespace

void RegisterToolkitServices() {
  ZvLib::RegisterOverlayServices();
  static ToolkitRedDots dots;
  ZvLib::ServiceSource<ZvLib::IRedDotReplies>::Register(&dots);
  ZvLib::RedDotRequestSender sender;
  sender.reqRedDotInfo = [] { ReqRedDotInfo().Req(); };
  sender.reqSetRedDotStatus = [](std::int32_t type, std::uint32_t id, std::uint32_t status,
                                 std::uint32_t clearFlag) {
    ReqSetRedDotStatus().Req(type, static_cast<std::int32_t>(id), static_cast<std::int32_t>(status),
                             static_cast<std::int32_t>(clearFlag));
  };
  ZvLib::RedDotManager::SetRequestSender(std::move(sender));
}

}  // namespace ZvPacket
