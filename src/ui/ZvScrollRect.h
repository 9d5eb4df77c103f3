// A scroll view that reports pulls past its ends: dragging the content beyond its first end
// by more than a margin raises PageUpFunc, beyond its last end PageDownFunc, each at most once
// per drag (a list owner loads the previous or next page on them).
//
// Vertical pulls (the content's x unchanged since the first drag): past the top when the
// content lies more than the margin below its start, past the bottom when it lies more than
// the margin beyond the content's overhang. Horizontal pulls (y unchanged): past the right end
// (page down) likewise; past the left end (page up) when the content lies more than the margin
// to the right of its start. A diagonal drag reports nothing. Main thread only.
#pragma once

#include <functional>

#include "engine/ui/ScrollRect.h"

class ZvScrollRect : public engine::ui::ScrollRect {
 public:
  std::function<void()> PageUpFunc;
  std::function<void()> PageDownFunc;

  void SetPageOffset(float space) { _space = space; }
  float pageOffset() const { return _space; }

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

 private:
  void Fire(bool& fired, const std::function<void()>& action);

  bool _haveUp = false;
  bool _haveDown = false;
  engine::Vector2 _startPos;
  engine::Ref<engine::ui::RectTransform> _transTrans;
  float _space = 15;
};
