// Whether the labels of a window's buttons lie inside their buttons with a margin, read from the
// drawn frames, all taken without time passing. A label is what the frame loses without it. It
// lies on a plate: the nearest picture above it in the button (the button's own picture, or a
// badge or price plate of a card), or the button itself for a label kept beside the button (as
// the message box keeps them). The plate is what its pictures draw: the pixels that change when
// they are drawn black in the place of their colours, which does not depend on what lies behind
// the button; filled row by row and column by column, so that an icon or a black line on the
// plate leaves no hole. The margin is measured from each drawn pixel of the label to the plate's
// edge, across its row and down its column, so a round button's label keeps clear of the curve
// as well.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FramePixels.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Picture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace sdltest {

inline bool LabelShown(engine::ui::Text* t) {
  return t->enabled() && t->gameObject()->activeInHierarchy() && !t->shownText().empty() && t->color().a >= 0.1f;
}

inline bool PictureShown(engine::ui::Image* i) {
  return i && i->enabled() && i->gameObject()->activeInHierarchy() && i->color().a >= 0.1f;
}

// A shown button's label and the plate it lies on.
struct ButtonLabel {
  engine::SceneObject* button;
  engine::SceneObject* plate;
  engine::ui::Text* label;
};

// The labels of the shown buttons under root (Button and Toggle, whose picture shows on the
// frame): the texts of a button's subtree, and texts elsewhere whose box's centre lies on it.
inline std::vector<ButtonLabel> ShownButtonLabels(engine::SceneObject* root, int frameWidth, int frameHeight) {
  std::vector<engine::SceneObject*> buttons;
  for (engine::ui::Selectable* s : root->GetComponentsInChildren<engine::ui::Selectable>()) {
    if (!dynamic_cast<engine::ui::Button*>(s) && !dynamic_cast<engine::ui::Toggle*>(s)) continue;
    const Box b = ScreenBox(s->gameObject(), frameHeight);
    if (s->enabled() && PictureShown(s->gameObject()->GetComponent<engine::ui::Image>()) && b.x0 >= 0 &&
        b.y0 >= 0 && b.x1 <= frameWidth && b.y1 <= frameHeight)
      buttons.push_back(s->gameObject());
  }
  std::vector<ButtonLabel> out;
  for (engine::ui::Text* t : root->GetComponentsInChildren<engine::ui::Text>()) {
    if (!LabelShown(t)) continue;
    // The innermost button holding the text, with the nearest picture on the way up to it.
    engine::SceneObject *button = nullptr, *plate = nullptr;
    for (engine::Transform* p = t->transform()->parent(); p && !button; p = p->parent()) {
      if (!plate && PictureShown(p->gameObject()->GetComponent<engine::ui::Image>())) plate = p->gameObject();
      if (std::find(buttons.begin(), buttons.end(), p->gameObject()) != buttons.end()) button = p->gameObject();
    }
    if (!button) {
      plate = nullptr;
      const Box tb = ScreenBox(t->gameObject(), frameHeight);
      const int cx = (tb.x0 + tb.x1) / 2, cy = (tb.y0 + tb.y1) / 2;
      for (engine::SceneObject* b : buttons) {
        const Box bb = ScreenBox(b, frameHeight);
        if (cx >= bb.x0 && cx < bb.x1 && cy >= bb.y0 && cy < bb.y1) button = plate = b;
      }
    }
    if (button) out.push_back({button, plate, t});
  }
  return out;
}

// The margins a label keeps: the fewest pixels between a drawn pixel of the label and the edge
// of its plate across the pixel's row and down its column (negative: the label is drawn beyond
// the plate). `alone`: the only label of its button, a word on a button rather than one of the
// texts of a card or a row.
struct LabelFit {
  std::string button, label;
  Box plate, ink;
  int across, down;
  bool alone;
};

// `frame` steps the host without time passing and gives the frame it drew. Every picture and
// label is drawn as before when it returns.
inline std::vector<LabelFit> MeasureButtonLabels(engine::SceneObject* root,
                                                 const std::function<std::shared_ptr<const engine::Picture>()>& frame) {
  std::vector<LabelFit> fits;
  auto with = frame();
  if (!with) return fits;
  const int fw = with->width, fh = with->height;
  const std::vector<ButtonLabel> labels = ShownButtonLabels(root, fw, fh);
  auto differ = [](const engine::Picture& a, const engine::Picture& b, int x, int y) {
    const std::uint8_t* q = Pixel(b, x, y);
    return Distance(Pixel(a, x, y), {q[0], q[1], q[2]}) > 40;
  };

  // Without the labels.
  std::vector<engine::Color> colours;
  for (const ButtonLabel& l : labels) {
    colours.push_back(l.label->color());
    engine::Color clear = l.label->color();
    clear.a = 0;
    l.label->SetColor(clear);
  }
  auto bare = frame();

  // Each plate: its pictures drawn black, against the frame without labels.
  struct Plate {
    Box place;
    std::vector<int> rowLo, rowHi, colLo, colHi;  // the plate's extent on each row and column of its place
    Box drawn;
  };
  std::map<engine::SceneObject*, Plate> plates;
  for (const ButtonLabel& l : labels) {
    if (plates.count(l.plate)) continue;
    std::vector<std::pair<engine::ui::Image*, engine::Color>> tinted;
    for (engine::ui::Image* i : l.plate->GetComponentsInChildren<engine::ui::Image>())
      if (PictureShown(i)) {
        tinted.push_back({i, i->color()});
        i->SetColor({0, 0, 0, i->color().a});
      }
    auto dark = frame();
    for (auto& [i, c] : tinted) i->SetColor(c);
    // A picture draws inside its box; what changes beyond it belongs to a child reaching out.
    Plate p;
    p.place = ScreenBox(l.plate, fh);
    p.place = Box{p.place.x0 - 1, p.place.y0 - 1, p.place.x1 + 1, p.place.y1 + 1}.Inside({0, 0, fw, fh});
    const int w = p.place.x1 - p.place.x0, h = p.place.y1 - p.place.y0;
    p.rowLo.assign(h, w), p.rowHi.assign(h, -1), p.colLo.assign(w, h), p.colHi.assign(w, -1);
    p.drawn = {p.place.x1, p.place.y1, p.place.x0, p.place.y0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (differ(*bare, *dark, p.place.x0 + x, p.place.y0 + y)) {
          p.rowLo[y] = std::min(p.rowLo[y], x), p.rowHi[y] = std::max(p.rowHi[y], x);
          p.colLo[x] = std::min(p.colLo[x], y), p.colHi[x] = std::max(p.colHi[x], y);
          p.drawn = {std::min(p.drawn.x0, p.place.x0 + x), std::min(p.drawn.y0, p.place.y0 + y),
                     std::max(p.drawn.x1, p.place.x0 + x + 1), std::max(p.drawn.y1, p.place.y0 + y + 1)};
        }
    plates.emplace(l.plate, std::move(p));
  }

  // Each label alone, so that labels that lie close together are told apart.
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const ButtonLabel& l = labels[k];
    l.label->SetColor(colours[k]);
    auto shown = frame();
    engine::Color clear = colours[k];
    clear.a = 0;
    l.label->SetColor(clear);
    const Plate& p = plates.at(l.plate);
    // Wide enough around the plate for a label drawn beyond it.
    const int ring = std::max(8, (p.place.y1 - p.place.y0) / 2);
    const Box around = Box{p.place.x0 - ring, p.place.y0 - ring, p.place.x1 + ring, p.place.y1 + ring}.Inside(
        {0, 0, fw, fh});
    const bool alone = std::count_if(labels.begin(), labels.end(), [&](const ButtonLabel& o) {
                         return o.button == l.button;
                       }) == 1;
    LabelFit fit{l.button->GetName(), l.label->shownText(), p.drawn, {around.x1, around.y1, around.x0, around.y0},
                 1 << 20, 1 << 20, alone};
    for (int fy = around.y0; fy < around.y1; ++fy)
      for (int fx = around.x0; fx < around.x1; ++fx) {
        if (!differ(*shown, *bare, fx, fy)) continue;
        fit.ink = {std::min(fit.ink.x0, fx), std::min(fit.ink.y0, fy), std::max(fit.ink.x1, fx + 1),
                   std::max(fit.ink.y1, fy + 1)};
        const int x = fx - p.place.x0, y = fy - p.place.y0;
        const bool inside = x >= 0 && y >= 0 && x < p.place.x1 - p.place.x0 && y < p.place.y1 - p.place.y0;
        const int across = inside && p.rowHi[y] >= 0 ? std::min(x - p.rowLo[y], p.rowHi[y] - x) : -1;
        const int down = inside && p.colHi[x] >= 0 ? std::min(y - p.colLo[x], p.colHi[x] - y) : -1;
        fit.across = std::min(fit.across, across), fit.down = std::min(fit.down, down);
      }
    fits.push_back(fit);
  }
  for (std::size_t k = 0; k < labels.size(); ++k) labels[k].label->SetColor(colours[k]);
  frame();
  return fits;
}

// The margin a label keeps inside its plate: a tenth of the plate's shorter side, four to eight
// pixels; a word on a button keeps at least three fifths of its own height from the button's
// ends as well, so that it does not fill a small button from end to end.
inline int WantedMargin(const Box& plate) {
  return std::clamp(std::min(plate.x1 - plate.x0, plate.y1 - plate.y0) / 10, 4, 8);
}
inline int WantedEnds(const LabelFit& f) {
  const int word = f.alone ? (3 * (f.ink.y1 - f.ink.y0) + 4) / 5 : 0;
  return std::max(WantedMargin(f.plate), word);
}

// Each shown button under root has its labels drawn, and inside their plates with the margins
// wanted.
inline void ExpectLabelsInsideButtons(engine::SceneObject* root,
                                      const std::function<std::shared_ptr<const engine::Picture>()>& frame) {
  for (const LabelFit& f : MeasureButtonLabels(root, frame)) {
    SCOPED_TRACE(f.button + " \"" + f.label + "\": the label's pixels " + std::to_string(f.ink.x0) + ".." +
                 std::to_string(f.ink.x1) + " x " + std::to_string(f.ink.y0) + ".." + std::to_string(f.ink.y1) +
                 ", its button's or plate's " + std::to_string(f.plate.x0) + ".." + std::to_string(f.plate.x1) +
                 " x " + std::to_string(f.plate.y0) + ".." + std::to_string(f.plate.y1));
    ASSERT_LT(f.plate.x0, f.plate.x1) << "the button is not drawn";
    ASSERT_LT(f.ink.x0, f.ink.x1) << "the label is not drawn";
    EXPECT_GE(f.across, WantedEnds(f)) << "the label comes closer to the button's ends than the margin";
    EXPECT_GE(f.down, WantedMargin(f.plate)) << "the label comes closer to the button's top or foot than the margin";
  }
}

}  // namespace sdltest
