/*
 * Sizes and places the children of layout groups and fits objects to their content, one axis at a
 * time. RunLayoutPass gathers the enabled groups and fitters below a root, asks the groups for
 * their needs from the deepest up, then applies sizes from the root down. Each group leaves its
 * needs in total_[axis]; an enclosing group reads them through LayoutUtility, and the linear
 * groups read their own again when they place children. So for a given axis CalculateLayoutInput
 * has to run before SetLayout, and the horizontal axis has to be finished before the vertical one
 * starts. A shared count of enabled groups and fitters lets a pass return at once when there are
 * none.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float SizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// Calls fn for the live, enabled components of the object that implement ILayoutElement, so a
// disabled text or group adds nothing to its object's size. A null rt visits nothing, which makes
// the LayoutUtility getters return 0 for it.
template <typename Fn>
void ForElements(RectTransform* rt, Fn fn) {
  if (!rt) return;
  for (Component* c : rt->gameObject()->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (auto* e = dynamic_cast<ILayoutElement*>(c)) fn(*e);
  }
}
}  // namespace

// ---- LayoutUtility ----

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) {
  float v = 0;
  ForElements(rt, [&](ILayoutElement& e) { v = std::max(v, axis == 0 ? e.minWidth() : e.minHeight()); });
  return v;
}

float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
  // Starting from the minimum keeps preferred from falling below it: a minimum of 50 with a
  // preferred size of 30 gives 50.
  float v = GetMinSize(rt, axis);
  ForElements(
      rt, [&](ILayoutElement& e) { v = std::max(v, axis == 0 ? e.preferredWidth() : e.preferredHeight()); });
  return v;
}

float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) {
  // Starting at 0 turns the -1 that a grid reports as its flexible size into 0, so a grid takes no
  // share of spare space unless its parent forces expansion.
  float v = 0;
  ForElements(
      rt, [&](ILayoutElement& e) { v = std::max(v, axis == 0 ? e.flexibleWidth() : e.flexibleHeight()); });
  return v;
}

// ---- LayoutGroup ----

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  SceneObject* o = gameObject();
  for (int i = 0; i < o->childCount(); ++i) {
    SceneObject* ch = o->GetChild(i);
    if (!ch->activeInHierarchy()) continue;
    if (auto* rt = ch->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Finds where a block of content starts, measured from the left or top edge. With width 200,
// padding 10 on both sides, content 100 and centre alignment, the surplus is 200 - 120 = 80 and
// the start 10 + 40 = 50. Content that is too large makes the surplus negative, so centred content
// spills over both sides and right-aligned content over the left.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rect() ? SizeOf(rect()->rect(), axis) : 0;
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Writes size and position on one axis and keeps the other axis's values, though both anchors are
// set. With the anchors on one point, sizeDelta is the size itself. Vertical positions are
// negative downwards and the pivot counts from the bottom, hence 1 - pivot: pos 10, size 40 and
// pivot 0.25 give y = -10 - 30 = -40, while on x they give 10 + 10 = 20.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (!child) return;
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({0, 1});
  Vector2 sd = child->sizeDelta();
  Put(sd, axis, size);
  child->SetSizeDelta(sd);
  Vector2 ap = child->anchoredPosition();
  float pivot = Get(child->pivot(), axis);
  Put(ap, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
  child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  if (!child) return;
  SetChildAlongAxis(child, axis, pos, Get(child->sizeDelta(), axis));
}

// ---- horizontal / vertical ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // A child whose size is not controlled counts its own sizeDelta as both minimum and preferred,
  // so the group reserves that much and never squeezes its cell.
  if (!controlSize) {
    min = Get(child->sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // This applies to uncontrolled children too: their cell grows with the spare space while they
  // keep their size and are aligned inside it.
  if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when the axis runs across the group's direction: widths in a vertical group (true ^
  // false) or heights in a horizontal one (false ^ true). Across, the largest child decides; along
  // the direction, sizes add up.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  auto children = RectChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    float min, preferred, flexible;
    GetChildSizes(children[i], axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added one gap per child, but n children have n - 1 gaps. Three children of 50 with
  // spacing 10 and total padding 20 give 20 + 180 - 10 = 190. An empty group added no gap, so it
  // has none to take back.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  total_[axis] = {totalMin, totalPreferred, totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  if (!rect()) return;
  float size = SizeOf(rect()->rect(), axis);
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignmentOnAxis = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  auto children = RectChildren();
  if (alongOtherAxis) {
    float innerSize = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      // Across the direction a flexible child fills the inner size, while another stops at its
      // preferred size; neither goes below its minimum, even if it then overflows. With size 200,
      // inner size 180, minimum 20 and preferred 60, the result is 60, or 180 if flexible. The
      // inner std::max calls keep the upper bound at or above min, which std::clamp requires.
      float required =
          std::clamp(innerSize, min, flexible > 0 ? std::max(size, min) : std::max(preferred, min));
      float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        float offsetInCell = (required - Get(child->sizeDelta(), axis)) * alignmentOnAxis;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0;
  const Total& t = total_[axis];
  float surplus = size - t.preferred;
  if (surplus > 0) {
    // With no flexible child to absorb the surplus, the children move together as one aligned
    // block. Padding is taken off first because GetStartOffset adds it again.
    if (t.flexible == 0)
      pos = GetStartOffset(
          axis, t.preferred - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
    else if (t.flexible > 0)
      itemFlexibleMultiplier = surplus / t.flexible;
  }
  float minMaxLerp = 0;
  // Says how far children grow from minimum towards preferred: size 150 between totals of 100 and
  // 200 gives 0.5. Below the total minimum it stays 0, so children keep their minimum and
  // overflow. Equal totals would divide by zero, and 0 is right there because minimum and
  // preferred are the same.
  if (t.min != t.preferred) minMaxLerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.f, 1.f);
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    // The flexible part is added only once the group exceeds its preferred total, when children
    // already have their preferred size. With size 300, preferred total 200 and flexible total 2,
    // the multiplier is 50, so a child with preferred 80 and flexible 1 gets 130.
    float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - Get(child->sizeDelta(), axis)) * alignmentOnAxis;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child that is smaller
    // than its cell doesn't pull the next one closer.
    pos += childSize + spacing;
  }
}

// ---- grid ----

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int count = static_cast<int>(RectChildren().size());
  // Rounds up, with a small tolerance so that a quotient a hair above a whole number doesn't add a
  // row: 6 / 3 stays 2 and 7 / 3 becomes 3.
  auto ceilDiv = [](int n, int d) {
    return d <= 0 ? 0 : static_cast<int>(std::ceil(n / static_cast<float>(d) - 0.001f));
  };
  if (axis == 0) {
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = ceilDiv(count, std::max(1, constraintCount));
    } else {
      minColumns = 1;
      // Prefers a roughly square grid: 10 children have a root of about 3.16, so 4 columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(padding.horizontal());
    total_[0] = {pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                 pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1};
    total_[0].preferred = std::max(total_[0].preferred, total_[0].min);
    return;
  }
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = ceilDiv(count, std::max(1, constraintCount));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = std::max(1, constraintCount);
  } else {
    // Reads the real width, which the horizontal step has already settled. The added spacing makes
    // up for the last column having no gap after it: width 330, cells of 100 and spacing 10 give
    // 340 / 110, so 3 columns, and 10 children then need 4 rows. The 0.001 keeps an exact fit from
    // losing a column to rounding.
    float width = rect() ? rect()->rect().width : 0;
    int cellCountX = std::max(
        1,
        static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                    (cellSize.x + spacing.x))));
    minRows = ceilDiv(count, cellCountX);
  }
  float v = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) -
            spacing.y;
  total_[1] = {v, v, -1};
}

void GridLayoutGroup::SetLayout(int axis) {
  auto children = RectChildren();
  if (!rect()) return;
  if (axis == 0) {
    // Sizes first; the placement of both axes follows in the vertical step.
    for (RectTransform* c : children) {
      // Setting the size now lets a group nested in a cell read its own final width when its turn
      // comes later in the same horizontal step.
      c->SetAnchorMin({0, 1});
      c->SetAnchorMax({0, 1});
      c->SetSizeDelta(cellSize);
    }
    return;
  }
  int count = static_cast<int>(children.size());
  // An empty grid must stop here, since the clamps below use count as an upper bound that may not
  // be less than 1.
  if (count == 0) return;
  Rect r = rect()->rect();
  float width = r.width, height = r.height;
  int cellCountX = 1, cellCountY = 1;
  auto ceilDiv = [](int n, int d) { return static_cast<int>(std::ceil(n / static_cast<float>(d) - 0.001f)); };
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = std::max(1, constraintCount);
    cellCountY = ceilDiv(count, cellCountX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = std::max(1, constraintCount);
    cellCountX = ceilDiv(count, cellCountY);
  } else {
    cellCountX =
        cellSize.x + spacing.x <= 0
            ? INT_MAX
            : std::max(1, static_cast<int>(std::floor(
                              (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                              (cellSize.x + spacing.x))));
    cellCountY =
        cellSize.y + spacing.y <= 0
            ? INT_MAX
            : std::max(1, static_cast<int>(std::floor(
                              (height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                              (cellSize.y + spacing.y))));
  }
  // The corner's value splits into right (remainder 1) and lower (quotient 1): LowerLeft, 2, gives
  // 0 and 1.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  // The actual counts measure the block that gets aligned, not the room available. Two children in
  // a grid of three columns make a block two cells wide, so centring centres those two.
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, ceilDiv(count, cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, ceilDiv(count, cellsPerMainAxis));
  }
  Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                   static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors the cell within the occupied block. With three columns filled row by row, child 3 is
    // at column 0, row 1; starting from the right it moves to column 3 - 1 - 0 = 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0,
                      start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1,
                      start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
  }
}

// ---- fitter ----

void ContentSizeFitter::SetLayout(int axis) {
  // Measures the elements on its own object, which include a group's totals, so that group must
  // have calculated this axis first. An unconstrained axis keeps its size.
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  auto* rt = GetComponent<RectTransform>();
  if (!rt || mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                        : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                size);
}

// ---- the pass ----

namespace {
// Holds plain pointers that are meant for a single pass. An object with both a group and a fitter
// is listed once in objects.
struct Controllers {
  std::vector<LayoutGroup*> groups;   // pre-order
  std::vector<SceneObject*> objects;  // objects with a group or a fitter, pre-order
};

// Layout groups and fitters that are enabled on active objects, anywhere. A pass has nothing to
// do while there are none (the game scene has none; its canvases need no walk each frame).
int& LiveControllers() {
  static int live = 0;
  return live;
}

// An inactive object ends the walk for its whole subtree. Adding an object before visiting its
// children gives the parent-first order that the pass relies on in both directions.
void Collect(SceneObject* o, Controllers& out) {
  if (!o->activeInHierarchy()) return;
  bool any = false;
  // The owned list itself: a copy of it for every object of every canvas, each frame, was
  // most of what a frame allocated.
  for (const auto& owned : o->componentsOwned()) {
    Component* c = owned.get();
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (auto* g = ComponentCast<LayoutGroup>(c)) {
      out.groups.push_back(g);
      any = true;
    } else if (ComponentCast<ContentSizeFitter>(c)) {
      any = true;
    }
  }
  if (any) out.objects.push_back(o);
  for (int i = 0; i < o->childCount(); ++i) Collect(o->GetChild(i), out);
}
}  // namespace

// These four keep the live count balanced. A subclass that overrides OnEnable or OnDisable has to
// call the base version, or passes may be skipped while it is active.
void LayoutGroup::OnEnable() { ++LiveControllers(); }
void LayoutGroup::OnDisable() { --LiveControllers(); }
void ContentSizeFitter::OnEnable() { ++LiveControllers(); }
void ContentSizeFitter::OnDisable() { --LiveControllers(); }

void RunLayoutPass(RectTransform* root) {
  if (!root || !root->gameObject() || LiveControllers() <= 0) return;
  // Every canvas runs a pass each frame: the lists are kept between passes (per thread),
  // and a pass started from inside another takes lists of its own.
  thread_local Controllers kept;
  thread_local bool inPass = false;
  Controllers local;
  Controllers& c = inPass ? local : kept;
  const bool outer = !inPass;
  inPass = true;
  // Runs on every way out, including the early return below. Clearing empties the lists but keeps
  // their capacity for the next pass. Only the outermost pass resets the flag; if a nested one
  // did, a further nested pass would take the kept lists while the outer pass is still walking
  // them.
  struct Done {
    Controllers& c;
    bool outer;
    ~Done() {
      c.groups.clear();
      c.objects.clear();
      if (outer) inPass = false;
    }
  } done{c, outer};
  Collect(root->gameObject(), c);
  if (c.objects.empty()) return;
  for (int axis = 0; axis < 2; ++axis) {
    // Reversed, so children calculate before the parents that read their totals: a group O holding
    // A and B is collected as O, A, B and calculated as B, A, O.
    for (auto it = c.groups.rbegin(); it != c.groups.rend(); ++it) (*it)->CalculateLayoutInput(axis);
    for (SceneObject* o : c.objects) {
      // By index: a component added meanwhile is seen, none is skipped.
      const auto& owned = o->componentsOwned();
      // Fitters go first, in a loop of their own, so that a group on the same object places its
      // children in the fitted rectangle whatever the order of the components.
      for (std::size_t i = 0; i < owned.size(); ++i) {
        Component* comp = owned[i].get();
        if (comp->IsDestroyed() || !comp->enabled()) continue;
        if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) f->SetLayout(axis);
      }
      // Parents come before their descendants here, so each group reads a rectangle that its
      // parent has already sized on this axis.
      for (std::size_t i = 0; i < owned.size(); ++i) {
        Component* comp = owned[i].get();
        if (comp->IsDestroyed() || !comp->enabled()) continue;
        if (auto* g = dynamic_cast<LayoutGroup*>(comp)) g->SetLayout(axis);
      }
    }
  }
}

}  // namespace engine::ui
