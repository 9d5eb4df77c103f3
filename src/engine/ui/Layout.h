// Automatic layout: layout groups place their active children, content size fitters size
// their own rectangle from what their content prefers.
//
// The pass (RunLayoutPass, run by each root canvas every frame before the end-of-frame
// routines, or on demand) works axis by axis: the horizontal sizes are computed children
// first and applied parents first, then the same for the vertical axis, so a vertical group
// of wrapped texts sees their widths before it asks for their heights.
//
// Children are placed the way the system's list code expects: anchors (0, 1) (top left),
// sizeDelta the cell or child size, anchoredPosition the child's pivot point measured from
// the top left of the group's rectangle (x right, y down as negative values).
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The pass's steps for one axis (0 horizontal, 1 vertical).
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

  float minWidth() override { return total_[0].min; }
  float minHeight() override { return total_[1].min; }
  float preferredWidth() override { return total_[0].preferred; }
  float preferredHeight() override { return total_[1].preferred; }
  float flexibleWidth() override { return total_[0].flexible; }
  float flexibleHeight() override { return total_[1].flexible; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Active children with a RectTransform, in sibling order.
  std::vector<RectTransform*> RectChildren() const;
  RectTransform* rect() const { return GetComponent<RectTransform>(); }
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Anchors the child top left and places it along the axis.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

  struct Total {
    float min = 0, preferred = 0, flexible = 0;
  };
  Total total_[2];
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
};

// Sizes its own rectangle to the preferred (or minimum) size of the layout elements on its
// object (a layout group, a text, an image).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(int axis);

  void OnEnable() override;
  void OnDisable() override;
};

// What the layout elements of an object report (the largest value; 0 or -1 without any).
class LayoutUtility {
 public:
  static float GetMinSize(RectTransform* rt, int axis);
  static float GetPreferredSize(RectTransform* rt, int axis);  // at least the min size
  static float GetFlexibleSize(RectTransform* rt, int axis);   // 0 when none says
};

// The layout pass of a subtree (see above).
void RunLayoutPass(RectTransform* root);

}  // namespace engine::ui
