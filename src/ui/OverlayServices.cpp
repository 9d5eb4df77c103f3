#include "ui/OverlayServices.h"

#include "data/MessageBox.h"
#include "ui/MessageNotify.h"
#include "ui/WaitWindow.h"

namespace ZvLib {

namespace {

// The box and the overlay are made on first use and destroy themselves on OnRelease, so each
// call asks for the live one.
class ToolkitMessageBox final : public IMessageBox {
 public:
  void hide() override {
    // Hiding must not create a box that was never shown.
    if (MessageNotify::IsCreatedInstance()) MessageNotify::Instance()->hide();
  }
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
};

class ToolkitBusyOverlay final : public IBusyOverlay {
 public:
  void show(float seconds, bool showTime, std::function<void()> action) override {
    if (WaitWindow* wait = WaitWindow::Instance()) wait->show(seconds, showTime, std::move(action));
  }
  void hide() override {
    // Hiding must not create an overlay that was never shown.
    if (WaitWindow::IsCreatedInstance()) WaitWindow::Instance()->hide();
  }
};

}  // namespace

void RegisterOverlayServices() {
  static ToolkitMessageBox box;
  static ToolkitBusyOverlay busy;
  ServiceSource<IMessageBox>::Register(&box);
  ServiceSource<IBusyOverlay>::Register(&busy);
}

}  // namespace ZvLib
