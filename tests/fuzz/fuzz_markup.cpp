// Texts from the servers (notices, broadcasts, mail) with colour marks and link markup, as a
// link text shows them: the colour marks converted, the links found, the rich text laid out
// into a mesh. Nothing may throw or crash, and every link must cover a vertex range in order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/TextTools.h"
#include "ui/ZvHreText.h"

namespace {

ZvHreText* LinkText() {
  static ZvHreText* text = [] {
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);  // the built-in fonts
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    engine::SceneObject* o = engine::SceneObject::Create("notice", canvas);
    engine::ui::RectTransform::Ensure(o)->SetSizeDelta({300, 120});
    auto* t = o->AddComponent<ZvHreText>();
    t->SetFontSize(20);
    return t;
  }();
  return text;
}

void Show(ZvHreText* text, std::string value) {
  text->SetText(std::move(value));
  (void)text->BuildMesh();
  for (const ZvHreText::HrefInfo& info : text->hrefInfos())
    if (info.startIndex < 0 || info.endIndex < info.startIndex - 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ZvHreText* text = LinkText();
  Show(text, ColorMarkupConverter::ConvertColor(input));
  Show(text, std::string(input));
  return 0;
}
