// A message box stand-in that keeps the last text it was asked to show.
#pragma once

#include <functional>
#include <string>

#include "data/MessageBox.h"

namespace apptest {

class RecordingBox : public ZvLib::IMessageBox {
 public:
  void hide() override {}
  void setButton(ButtonType, const std::string&, std::function<void()>) override {}
  void showNotify(const std::string& content, const std::string&, bool, bool) override { shown = content; }
  void showMessageNotify(const std::string& text, std::function<void()>) override { shown = text; }
  void SetContextFit(bool) override {}
  std::string shown;
};

}  // namespace apptest
