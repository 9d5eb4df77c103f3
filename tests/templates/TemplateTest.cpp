// Templates: parsing, building copies (order of creation callbacks, references), errors that
// name the file and node, and cloning of live objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Template.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestHost.h"

namespace {

// Shared by all Probes and all tests of this file: entries follow the order in which Awake ran.
// Being a global it outlives a test, so SetUp empties it, and a test that has already built
// something empties it again before the call whose wakes it wants to see alone.
std::vector<std::string> g_log;

// Has one field for each kind of value the registered reader handles, plus the Awake trace. A new
// field needs a line in both functions of RegisterProbe, one to read it and one to copy it.
struct Probe : engine::Component {
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Color tint;
  engine::Vector2 size;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> peer;
  std::vector<engine::Ref<engine::SceneObject>> list;
  std::shared_ptr<const engine::Sprite> sprite;

 protected:
  void Awake() override { g_log.push_back("Awake " + gameObject()->GetName()); }
};

// Deliberately absent from RegisterProbe, so the cloner has no copy function for it; the last test
// depends on that.
struct Unregistered : engine::Component {};

// Refers to a Transform, which a node has without listing it among its components, so this type
// shows how a reference is matched to the type of the field.
struct Holder : engine::Component {
  engine::Ref<engine::Transform> where;
};

// Gives each type a name for the JSON, a reader that fills a new component from its node, and a
// copier for cloning live objects. A key that the reader does not ask for is reported as an
// unknown field, and a field that the copier leaves out keeps its default in the clone.
void RegisterProbe() {
  engine::ComponentRegistry::Instance().Register<Probe>(
      "Probe",
      [](Probe& p, engine::FieldReader& r) {
        r.Read("count", p.count);
        r.Read("speed", p.speed);
        r.Read("label", p.label);
        r.Read("tint", p.tint);
        r.Read("size", p.size);
        r.ReadRef("target", p.target);
        r.ReadRef("peer", p.peer);
        r.ReadRefList("list", p.list);
        r.ReadSprite("sprite", p.sprite);
      },
      [](const Probe& from, Probe& to, engine::CloneContext& ctx) {
        to.count = from.count;
        to.speed = from.speed;
        to.label = from.label;
        to.tint = from.tint;
        to.size = from.size;
        // Map turns a reference into the cloned tree into one to the matching object of the copy
        // and passes on a reference that leads outside. Plain assignment would leave the clone
        // pointing into its source.
        to.target = ctx.Map(from.target);
        to.peer = ctx.Map(from.peer);
        // Appends, so it relies on the target being newly made with an empty list.
        for (auto& r : from.list) to.list.push_back(ctx.Map(r));
        to.sprite = from.sprite;
      });
  engine::ComponentRegistry::Instance().Register<Holder>(
      "Holder", [](Holder& h, engine::FieldReader& r) { r.ReadRef("where", h.where); },
      [](const Holder& from, Holder& to, engine::CloneContext& ctx) { to.where = ctx.Map(from.where); });
}

// Five nodes, each with a Probe. Reference paths start at the template's root whichever node holds
// them: "hidden" inside body means the root's child, and "." means Window itself. Title's Probe is
// disabled and the hidden node is inactive, which lets the tests tell the two states apart.
const char* kWindow = R"({"format": "template/1", "root": {
  "name": "Window", "layer": "UI", "tag": "Panel",
  "transform": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2]},
  "components": [{"type": "Probe", "count": 3, "speed": 1.5, "label": "root", "tint": "#FF000080",
                  "size": [10, 20], "target": {"$ref": "body/title"}, "peer": {"$ref": "body", "component": "Probe"},
                  "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Gold"}}],
  "children": [
    {"name": "body", "components": [{"type": "Probe", "label": "body", "list": [{"$ref": "."}, {"$ref": "hidden"}]}],
     "children": [{"name": "title", "components": [{"type": "Probe", "enabled": false}]}]},
    {"name": "hidden", "active": false, "layer": 3, "components": [{"type": "Probe"}],
     "children": [{"name": "inner", "components": [{"type": "Probe"}]}]}
  ]}})";

// The expectation does not stop the test, so after a failed parse the caller still receives what
// Parse returned, which may be null.
std::shared_ptr<const engine::Template> ParseOk(const char* text, const char* path = "UIPanel/Window") {
  std::vector<std::string> errors;
  auto t = engine::Template::Parse(text, path, &errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  return t;
}

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before any parsing, since a component name that is not registered is already an
    // error at parse time.
    RegisterProbe();
    g_log.clear();
  }
  engine::testing::TestHost host_;
};

}  // namespace

TEST_F(Templates, BuildsTheTreeWithFieldsAndWakesParentsFirstAndInactiveSubtreesLater) {
  auto t = ParseOk(kWindow);
  ASSERT_TRUE(t);
  engine::SceneObject* parent = engine::SceneObject::Create("Canvas");
  std::vector<std::string> errors;
  engine::SceneObject* w = engine::Instantiate(*t, parent, &errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());

  // Creation callbacks ran inside the call, parent first, and skipped the inactive subtree.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Awake Window", "Awake body", "Awake title"}));
  EXPECT_EQ(w->GetName(), "Window");
  EXPECT_EQ(w->parent(), parent);
  // The layer name "UI" resolves to 5, while the hidden node gives its layer as the plain number
  // 3; both forms are accepted.
  EXPECT_EQ(w->layer(), 5);
  EXPECT_EQ(w->tag(), "Panel");
  EXPECT_EQ(w->transform()->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(w->transform()->localScale(), engine::Vector3(2, 2, 2));

  auto* p = w->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->label, "root");
  EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
  // The last two digits of #FF000080 are the alpha: hex 80 is 128, so 128 / 255, about 0.5.
  EXPECT_FLOAT_EQ(p->tint.a, 128.0f / 255.0f);
  EXPECT_EQ(p->size, engine::Vector2(10, 20));
  ASSERT_TRUE(p->sprite);
  EXPECT_EQ(p->sprite->name, "Icon_Gold");
  EXPECT_EQ(p->target.get(), w->FindChild("body/title"));
  EXPECT_EQ(p->peer.get(), w->FindChild("body")->GetComponent<Probe>());
  auto* body = w->FindChild("body")->GetComponent<Probe>();
  ASSERT_EQ(body->list.size(), 2u);
  EXPECT_EQ(body->list[0].get(), w);
  EXPECT_EQ(body->list[1].get(), w->FindChild("hidden"));
  // This Probe is disabled, yet "Awake title" is in the log above: only an inactive object holds
  // Awake back, not a disabled component.
  EXPECT_FALSE(w->FindChild("body/title")->GetComponent<Probe>()->enabled());

  engine::SceneObject* hidden = w->FindChild("hidden");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(hidden->layer(), 3);
  // Emptied so that only the late wakes are seen. The inner node is active itself but had to wait
  // for its parent, and it wakes after it.
  g_log.clear();
  hidden->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Awake hidden", "Awake inner"}));
}

// Both copies come from one template, so a reference resolved once and shared would make the
// second copy point at the first one's icon.
TEST_F(Templates, EachCopyReferencesItsOwnNodesAndAnInactiveRootWaits) {
  const char* text = R"({"format": "template/1", "root": {"name": "Item", "active": false,
    "components": [{"type": "Probe", "target": {"$ref": "icon"}}], "children": [{"name": "icon"}]}})";
  auto t = ParseOk(text);
  ASSERT_TRUE(t);
  engine::SceneObject* a = engine::Instantiate(*t);
  engine::SceneObject* b = engine::Instantiate(*t);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->GetComponent<Probe>()->target.get(), a->FindChild("icon"));
  EXPECT_EQ(b->GetComponent<Probe>()->target.get(), b->FindChild("icon"));
  // A single entry shows that only this copy woke and that the other is still waiting.
  b->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Awake Item"}));
}

// Each case puts one faulty node under X/window. The reported path is window/btnClose, without the
// root's name.
TEST_F(Templates, ErrorsNameTheFileTheNodeAndTheFault) {
  struct Case {
    const char* node;      // the btnClose node's JSON
    const char* expected;  // a part of the first error
    bool atParse;          // found while parsing (else while building)
  };
  // Parsing finds faults in the structure: component types, node keys, layers, and references
  // whose node or named component is not there. Field names, field values and extra keys inside a
  // reference come out only when the registered reader runs, which is while building.
  const Case cases[] = {
      {R"({"name": "btnClose", "components": [{"type": "Buton"}]})",
       "template UIPanel/X: node window/btnClose: unknown component Buton", true},
      {R"({"name": "btnClose", "components": [{"type": "Probe", "colr": 1}]})",
       "template UIPanel/X: node window/btnClose: Probe: unknown field colr", false},
      {R"({"name": "btnClose", "components": [{"type": "Probe", "target": {"$ref": "window/nothing"}}]})",
       "template UIPanel/X: node window/btnClose: Probe.target: broken reference window/nothing", true},
      {R"({"name": "btnClose", "components": [{"type": "Probe", "peer": {"$ref": "window", "component": "Probe"}}]})",
       "node window/btnClose: Probe.peer: reference window has no Probe", true},
      {R"({"name": "btnClose", "components": [{"type": "Probe", "count": "three"}]})",
       "node window/btnClose: Probe.count: not a whole number", false},
      {R"({"name": "btnClose", "components": [{"type": "Probe", "tint": "#GG0000"}]})",
       "node window/btnClose: Probe.tint: not a colour", false},
      {R"({"name": "btnClose", "components": [{"type": "Probe", "sprite": {"atlas": "Atlas/Common/Common2", "name": "nope"}}]})",
       "node window/btnClose: Probe.sprite: no sprite nope in atlas Atlas/Common/Common2", false},
      {R"({"name": "btnClose", "colour": 1})", "template UIPanel/X: node window/btnClose: unknown key colour",
       true},
      {R"({"name": "btnClose", "components": {"type": "Probe"}})",
       "node window/btnClose: components is not a list", true},
      {R"({"name": "btnClose", "components": [{"type": "Probe", "target": {"$ref": "window", "extra": 1}}]})",
       "Probe.target: unknown reference key extra", false},
      {R"({"name": "btnClose", "layer": "Nowhere"})", "node window/btnClose: unknown layer Nowhere", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    // The closing text ends, in turn, window's children, window, X's children, the root and the
    // document.
    std::string text =
        std::string(
            R"({"format": "template/1", "root": {"name": "X", "children": [{"name": "window", "children": [)") +
        c.node + "]}]}}";
    std::vector<std::string> errors;
    auto t = engine::Template::Parse(text, "UIPanel/X", &errors);
    // Holds for the faulty cases too: an error inside a node is reported, but a template is still
    // returned.
    ASSERT_TRUE(t);
    // Parsing has to be silent here, so the first entry in the shared error list comes from
    // Instantiate. The capture is opened just before that call and shows that the same fault also
    // reaches the console as an error.
    if (!c.atParse) {
      EXPECT_TRUE(errors.empty()) << errors.front();
      engine::Console::Capture capture;
      engine::Instantiate(*t, nullptr, &errors);
      EXPECT_TRUE(capture.Contains(engine::LogKind::Error, c.expected));
    }
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
  }
}

// Three Holders: the root names a's Transform outright, a names no component and gets the one that
// suits its field, and b names a Holder for a Transform field.
TEST_F(Templates, ReferencesToTransformsAndTheWrongComponentType) {
  const char* text = R"({"format": "template/1", "root": {"name": "R", "components": [
    {"type": "Holder", "where": {"$ref": "a", "component": "Transform"}}],
    "children": [{"name": "a", "components": [{"type": "Holder", "where": {"$ref": "."}}]},
                 {"name": "b", "components": [{"type": "Holder", "where": {"$ref": "a", "component": "Holder"}}]}]}})";
  std::vector<std::string> errors;
  auto t = engine::Template::Parse(text, "UIItem/R", &errors);
  ASSERT_TRUE(t);
  // b's reference passes here because a does have a Holder. That it does not suit the field is
  // known only once the reader reads into the field.
  EXPECT_TRUE(errors.empty());
  engine::SceneObject* r = engine::Instantiate(*t, nullptr, &errors);
  EXPECT_EQ(r->GetComponent<Holder>()->where.get(), r->FindChild("a")->transform());
  EXPECT_EQ(r->FindChild("a")->GetComponent<Holder>()->where.get(), r->transform());
  // The unsuitable reference stays empty and the rest of the tree is still built.
  EXPECT_FALSE(r->FindChild("b")->GetComponent<Holder>()->where);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("node b: Holder.where: reference a: Holder does not fit the field"),
            std::string::npos)
      << errors[0];
}

// Covers empty text, text that is not JSON, a list at the top, a missing format, a missing root
// and a root that is not an object. Unlike a fault inside a node, each of these gives a null
// template.
TEST_F(Templates, TextThatIsNoTemplateGivesNothing) {
  for (const char* text : {"", "not json", "[]", R"({"root": {"name": "A"}})", R"({"format": "template/1"})",
                           R"({"format": "template/1", "root": 5})"}) {
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::Template::Parse(text, "UIItem/Bad", &errors)) << text;
    ASSERT_FALSE(errors.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(errors.front().rfind("template UIItem/Bad: ", 0), 0u) << errors.front();
  }
}

TEST_F(Templates, CloningALiveObjectCopiesItsStateAndFollowsReferencesInsideTheCopy) {
  auto t = ParseOk(kWindow);
  engine::SceneObject* outside = engine::SceneObject::Create("Outside");
  engine::SceneObject* w = engine::Instantiate(*t);
  auto* p = w->GetComponent<Probe>();
  // Differs from the template's 3, so finding 7 in the clone shows that it was copied from the
  // live object and not built again from the template.
  p->count = 7;
  p->target.Reset(outside);  // a reference leaving the tree stays as it is
  w->FindChild("body")->transform()->SetLocalPosition({5, 6, 0});
  // Building the source has already logged the same three names, which would hide whether the
  // clone woke anything.
  g_log.clear();

  engine::SceneObject* holder = engine::SceneObject::Create("Holder");
  std::vector<std::string> errors;
  // Passing an object instead of a template picks the cloning overload. The inactive state is
  // copied too, so the hidden subtree does not wake in the clone either.
  engine::SceneObject* c = engine::Instantiate(*w, holder, &errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(g_log, (std::vector<std::string>{"Awake Window", "Awake body", "Awake title"}));
  EXPECT_EQ(c->GetName(), "Window");
  EXPECT_EQ(c->parent(), holder);
  EXPECT_EQ(c->layer(), 5);
  EXPECT_EQ(c->FindChild("body")->transform()->localPosition(), engine::Vector3(5, 6, 0));
  EXPECT_FALSE(c->FindChild("hidden")->activeSelf());
  auto* cp = c->GetComponent<Probe>();
  EXPECT_NE(cp, p);
  EXPECT_EQ(cp->count, 7);
  EXPECT_EQ(cp->target.get(), outside);
  // In the source this pointed at the source's own body, so it had to be mapped; the target above
  // led outside and was kept.
  EXPECT_EQ(cp->peer.get(), c->FindChild("body")->GetComponent<Probe>());
  EXPECT_EQ(c->FindChild("body")->GetComponent<Probe>()->list[1].get(), c->FindChild("hidden"));
  EXPECT_FALSE(c->FindChild("body/title")->GetComponent<Probe>()->enabled());
}

TEST_F(Templates, CloningLeavesOutUnregisteredComponentsWithAnError) {
  engine::SceneObject* o = engine::SceneObject::Create("Thing");
  o->AddComponent<Unregistered>();
  // Added after the unregistered component, so its copied count shows that cloning carries on past
  // the one it leaves out.
  o->AddComponent<Probe>()->count = 2;
  std::vector<std::string> errors;
  engine::SceneObject* c = engine::Instantiate(*o, nullptr, &errors);
  ASSERT_EQ(errors.size(), 1u);
  // A clone has no file, so the message starts with the source object's name, and the root node is
  // named by its own name. What follows "component type" is not checked.
  EXPECT_NE(errors[0].find("clone of Thing: node Thing: component type"), std::string::npos) << errors[0];
  EXPECT_EQ(c->GetComponent<Unregistered>(), nullptr);
  EXPECT_EQ(c->GetComponent<Probe>()->count, 2);
}
