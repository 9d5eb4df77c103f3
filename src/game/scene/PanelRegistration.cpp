#include "game/scene/PanelRegistration.h"

#include "engine/io/ComponentFields.h"
#include "engine/ui/UiRegistration.h"
#include "game/scene/GameMainPanel.h"
#include "game/scene/GameSceneRegistration.h"
#include "game/scene/IdleCountdown.h"
#include "ui/ScaleView.h"
#include "ui/WidgetRegistration.h"

namespace {

template <typename T>
void RegisterBtnList() {
  engine::RegisterFields<T>(T::kName, engine::FieldList<T>()
                                          .Member("showButtonPath", &BtnListPanel::showButtonPath)
                                          .Member("settingsButtonPath", &BtnListPanel::settingsButtonPath));
}

}  // namespace

void RegisterPanelComponents() {
  // The panels are toolkit trees on canvases: whoever builds the game scene needs the
  // toolkit's and the widgets' types too (registering again replaces, so repeats are harmless).
  engine::RegisterUiComponents();
  ZvLib::RegisterScreenComponents();
  ZvLib::RegisterWidgetComponents();
  RegisterPlainComponent<GameMainPanel>(GameMainPanel::kName);
  RegisterPlainComponent<NormalGameMainPanel>(NormalGameMainPanel::kName);
  RegisterPlainComponent<ExperienceGameMainPanel>(ExperienceGameMainPanel::kName);
  RegisterBtnList<BtnListPanel>();
  RegisterBtnList<BtnListPanel_Dunmere>();
  RegisterPlainComponent<CountDownMgr>("CountDownMgr");
  RegisterPlainComponent<CountDownItem>("CountDownItem");
}
