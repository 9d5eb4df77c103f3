/*
 * Watches the content's position during a drag and calls a page function when it is pulled past an
 * end. OnBeginDrag notes the resting position, and OnDrag compares with it after the base class
 * has moved the content. Fire lets each function run once until OnEndDrag clears the flags.
 */
#include "ui/ZvScrollRect.h"

#include "engine/ui/RectTransform.h"

void ZvScrollRect::OnBeginDrag(engine::ui::PointerEventData& e) {
  engine::ui::RectTransform* c = content();
  if (c && !_transTrans) {
    // The resting place of the content, taken once: every later drag compares with it.
    _transTrans.Reset(GetComponent<engine::ui::RectTransform>());
    if (_transTrans) _startPos = c->anchoredPosition();
  }
  ScrollRect::OnBeginDrag(e);
}

void ZvScrollRect::OnDrag(engine::ui::PointerEventData& e) {
  ScrollRect::OnDrag(e);
  engine::ui::RectTransform* c = content();
  engine::ui::RectTransform* own = _transTrans.get();
  if (!c || !own) return;
  engine::Vector2 p = c->anchoredPosition();
  engine::Rect view = own->rect();
  engine::Rect body = c->rect();
  float s = _space;
  if (p.x == _startPos.x) {
    if (p.y + s < _startPos.y) Fire(_haveUp, PageUpFunc);
    // With a start of 0, content 500 high, a view of 300 and a margin of 15, this fires above 215.
    if (p.y > _startPos.y + body.height - view.height + s) Fire(_haveDown, PageDownFunc);
  } else if (p.y == _startPos.y) {
    if (p.x > _startPos.x + s) Fire(_haveUp, PageUpFunc);
    if (p.x < _startPos.x + view.width - body.width - s) Fire(_haveDown, PageDownFunc);
  }
}

void ZvScrollRect::OnEndDrag(engine::ui::PointerEventData& e) {
  if (content()) _haveUp = _haveDown = false;
  ScrollRect::OnEndDrag(e);
}

void ZvScrollRect::Fire(bool& fired, const std::function<void()>& action) {
  if (fired || !action) return;
  // Set before the call, so a drag handled inside the action cannot fire it again.
  fired = true;
  action();
}
