/*
 * Hands the kept string to the text found in the content and then measures it, in that order
 * because the content's height and the scroll switch both depend on the new string.
 */
#include "ui/ZvTextView.h"

void ZvTextView::SetText(std::string value) {
  _text = std::move(value);
  Layout();
}

engine::ui::Text* ZvTextView::contentText() {
  engine::ui::RectTransform* c = content();
  if (!c) return nullptr;
  if (!_contentText) _contentText = engine::Ref<engine::ui::Text>(c->gameObject()->GetComponentInChildren<engine::ui::Text>(true));
  if (engine::ui::Text* t = _contentText.get()) {
    if (auto* rt = t->rectTransform()) _offsetY = rt->anchoredPosition().y;
  }
  return _contentText.get();
}

void ZvTextView::Start() {
  ScrollRect::Start();
  // Takes over the string the content's text already holds.
  if (engine::ui::Text* t = contentText()) _text = t->text();
  if (!_text.empty()) Layout();
}

void ZvTextView::Layout() {
  engine::ui::Text* t = contentText();
  if (!t) return;
  t->SetText(_text);
  engine::ui::RectTransform* c = content();
  // The contentText() call above has refreshed _offsetY: a text at y -20 with a height of 300
  // needs a content of 320.
  c->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, t->preferredHeight() - _offsetY);
  if (!_rectTransform) _rectTransform = engine::Ref<engine::ui::RectTransform>(gameObject()->GetComponent<engine::ui::RectTransform>());
  if (_rectTransform) {
    engine::ui::RectTransform* view = viewport();
    const float viewHeight = view ? view->rect().height : _rectTransform->rect().height;
    vertical = c->rect().height > viewHeight;
  }
}
