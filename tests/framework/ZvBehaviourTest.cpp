/*
 * Checks the order in which a ZvBehaviour runs its hooks and how long its event registrations
 * last. Panel writes each hook into a log owned by the test. Creation hooks run inside
 * AddComponent, while AddEventListeners and onStart wait for the first Step(). Registrations are
 * already gone when onDestroy runs.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestHost.h"
#include "framework/Events.h"
#include "framework/ZvBehaviour.h"

namespace {

using Log = std::vector<std::string>;

class Panel : public ZvLib::ZvBehaviour {
 public:
  explicit Panel(Log* log) : log_(log) {}
  Log* log_;
  bool registerOnAwake = true;
  bool* sawHandlersAtDestroy = nullptr;

  void OnSize(int32_t, const std::any&) { log_->push_back("OnSize"); }
  // Builds a new handler on each call. UnRegister still finds the one made in onAwake, so handlers
  // match by object and method, not by identity.
  ZvLib::OnEventFunc H() { return ZvLib::OnEventFunc::Of<&Panel::OnSize>(this); }

 protected:
  void onAwake() override {
    log_->push_back("onAwake");
    if (registerOnAwake) Register(Event_UI::NotifySizeChange, H());
  }
  void OnInitView() override { log_->push_back("OnInitView"); }
  void AddEventListeners() override { log_->push_back("AddEventListeners"); }
  void onStart() override { log_->push_back("onStart"); }
  void onDestroy() override {
    auto* g = ZvLib::EventSystem::Instance()->GetGroupDict(Event_UI::NotifySizeChange, false);
    // A missing group or a missing list counts as no handlers, the same as an empty list.
    if (sawHandlersAtDestroy) *sawHandlersAtDestroy = g && g->GetEventFunc(29) && !g->GetEventFunc(29)->empty();
    log_->push_back("onDestroy");
    // Sent after the log entry: if the panel were still registered, "OnSize" would follow
    // "onDestroy" as the last entry.
    ZvLib::EventSystem::SendEvent(Event_UI::NotifySizeChange);
  }
};

// Replaces the creation step: its own Awake runs instead of onAwake + OnInitView.
class OwnAwake : public Panel {
 public:
  using Panel::Panel;

 protected:
  void Awake() override { log_->push_back("own Awake"); }
};

}  // namespace

TEST(ZvBehaviour, HooksRunInTheirStepsAndRegistrationsEndBeforeOnDestroy) {
  // Declared before the host so that it is destroyed after it; panels hold a bare pointer to it.
  Log log;
  engine::testing::TestHost t;
  auto* p = engine::SceneObject::Create("panel")->AddComponent<Panel>(&log);
  EXPECT_EQ(log, (Log{"onAwake", "OnInitView"}));
  // Sent before the first frame, which places OnSize between the creation hooks and the start
  // hooks.
  ZvLib::EventSystem::SendEvent(Event_UI::NotifySizeChange);
  t.Step();
  EXPECT_EQ(log, (Log{"onAwake", "OnInitView", "OnSize", "AddEventListeners", "onStart"}));
  EXPECT_EQ(p->sceneObject(), p->gameObject());
  EXPECT_EQ(p->_transform(), p->transform());
  // Starts as true, so false can only come from onDestroy having run.
  bool saw = true;
  p->sawHandlersAtDestroy = &saw;
  engine::Destroy(p->gameObject());
  t.Step();
  EXPECT_FALSE(saw);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "onDestroy");  // its own send in onDestroy reached nobody
}

TEST(ZvBehaviour, UnRegisterThenDestroyUnregistersHarmlessly) {
  Log log;
  engine::testing::TestHost t;
  auto* p = engine::SceneObject::Create("panel")->AddComponent<Panel>(&log);
  p->UnRegister(Event_UI::NotifySizeChange, p->H());
  EXPECT_EQ(p->funcList()->size(), 1u);  // the record stays
  ZvLib::EventSystem::SendEvent(Event_UI::NotifySizeChange);
  engine::DestroyImmediate(p->gameObject());
  // Covers both sends: the one above and the panel's own in onDestroy.
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnSize"), 0);
}

TEST(ZvBehaviour, AClassCanReplaceTheCreationStep) {
  Log log;
  engine::testing::TestHost t;
  engine::SceneObject::Create("o")->AddComponent<OwnAwake>(&log);
  t.Step();
  // Only the creation pair is replaced; the start hooks still run.
  EXPECT_EQ(log, (Log{"own Awake", "AddEventListeners", "onStart"}));
}
