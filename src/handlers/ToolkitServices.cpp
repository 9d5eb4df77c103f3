/*
 * Adapts the toolkit's message box, wait window and red-dot manager to the service interfaces that
 * other code reaches through ServiceSource. The adapters hold no state and pass each call on to
 * the toolkit's current instance. Red dots run both ways: server answers go through ToolkitRedDots
 * into RedDotManager, and its requests leave through the callbacks of a RedDotRequestSender.
 */
#include "handlers/ToolkitServices.h"

#include <vector>

#include "data/RoomServices.h"
#include "handlers/HallRequests.h"
#include "handlers/HallServices.h"
#include "ui/MessageNotify.h"
#include "ui/RedDotManager.h"
#include "ui/WaitWindow.h"

namespace ZvPacket {

namespace {

// The box and the overlay are made on first use and destroy themselves on OnRelease, so each
// call asks for the live one.
class ToolkitMessageBox final : public ZvLib::IMessageBox {
 public:
  // When there is no instance the call is dropped together with its action, so a caller cannot
  // count on the action ever running.
  void setButton(ButtonType type, const std::string& text, std::function<void()> action) override {
    if (MessageNotify* box = MessageNotify::Instance())
      box->setButton(static_cast<IMessageNotify::ButtonType>(type), text, std::move(action));
  }
  void showNotify(const std::string& content, const std::string& title, bool showClose,
                  bool canClickBack) override {
    if (MessageNotify* box = MessageNotify::Instance())
      box->showNotify(content, title, showClose, canClickBack);
  }
  void showMessageNotify(const std::string& text, std::function<void()> action) override {
    if (MessageNotify* box = MessageNotify::Instance()) box->showMessageNotify(text, std::move(action));
  }
  void SetContextFit(bool on) override {
    if (MessageNotify* box = MessageNotify::Instance()) box->SetContextFit(on);
  }
  void hide() override {
    // Instance() could make a box merely to hide it, so existence is checked first.
    if (MessageNotify::IsCreatedInstance()) MessageNotify::Instance()->hide();
  }
};

class ToolkitBusyOverlay final : public ZvLib::IBusyOverlay {
 public:
  void show(float seconds, bool showTime, std::function<void()> action) override {
    if (WaitWindow* wait = WaitWindow::Instance()) wait->show(seconds, showTime, std::move(action));
  }
  void hide() override {
    // Hiding must not create an overlay that was never shown.
    if (WaitWindow::IsCreatedInstance()) WaitWindow::Instance()->hide();
  }
};

class ToolkitRedDots final : public ZvLib::IRedDotReplies {
 public:
  void RecvRedDotInfo(const std::vector<FishStructs::RedPointInfo>& redPointStatus) override {
    std::vector<ZvLib::RedPointRecord> records;
    // The record is filled by position, so the order type, id, status, clear flag has to match
    // RedPointRecord.
    for (const auto& p : redPointStatus)
      records.push_back({p.redPointType, p.redPointId, p.status, p.clearFlag});
    ZvLib::RedDotManager::Instance()->RecvRedDotInfo(records);
  }
  void RecvSetRedDotStatus(std::uint32_t result) override {
    // The cast keeps the bits: an unsigned 0xFFFFFFFF arrives as -1.
    ZvLib::RedDotManager::Instance()->RecvSetRedDotStatus(static_cast<std::int32_t>(result));
  }
};

}  // namespace

void RegisterToolkitServices() {
  // Static because the sources below hand out pointers to these objects long after this function
  // has returned.
  static ToolkitMessageBox box;
  static ToolkitBusyOverlay busy;
  static ToolkitRedDots dots;
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([] { return &box; });
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set([] { return &busy; });
  ZvLib::ServiceSource<ZvLib::IRedDotReplies>::Set([] { return &dots; });
  ZvLib::RedDotRequestSender sender;
  sender.reqRedDotInfo = [] { ReqRedDotInfo().Req(); };
  sender.reqSetRedDotStatus = [](std::int32_t type, std::uint32_t id, std::uint32_t status,
                                 std::uint32_t clearFlag) {
    // Req takes signed values, so the id, status and clear flag are cast while the type passes
    // unchanged.
    ReqSetRedDotStatus().Req(type, static_cast<std::int32_t>(id), static_cast<std::int32_t>(status),
                             static_cast<std::int32_t>(clearFlag));
  };
  ZvLib::RedDotManager::SetRequestSender(std::move(sender));
}

}  // namespace ZvPacket
