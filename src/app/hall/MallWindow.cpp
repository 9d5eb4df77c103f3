/*
 * Fills the coin shop's table with the packs of the NewGoin catalogue and starts a payment when a
 * card is tapped. onStart requests the packs, and OnItems turns the answer into table rows and
 * takes the busy overlay down. A cell copies its row in init, draws it in show and passes it to
 * the payment manager in Buy. The answers may come after the window has gone, so the callbacks
 * hold a Ref and test it first.
 */
#include "app/hall/MallWindow.h"

#include "config/ClientInfo.h"
#include "config/LanguageManager.h"
#include "data/MessageBox.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/ServiceSource.h"
#include "net/http/BrowersManager.h"
#include "platform/payment/Tuzi.h"
#include "ui/UITools.h"
#include "ui/ZvButton.h"

using ZvData::VipRechargeType;
using ZvLib::Extension;

namespace {

// One object serves every way into the shop that the layers below know of.
class MallOpener : public ZvLib::IMallOpener, public ZvLib::IMallEntry {
 public:
  bool OpenMall() override { return MallWindow::Open(); }
  void showMall() override { MallWindow::Open(); }
};

}  // namespace

bool MallWindow::Open() {
  return WindowManager::AddWindow<WindowBase>(kName, "", CreateWinMode::CloseCurWin, true, true) != nullptr;
}

void MallWindow::RegisterService() {
  // A function-local static outlives every window, so the two registered pointers stay valid, and
  // a repeated call registers the same object again.
  static MallOpener opener;
  ZvLib::ServiceSource<ZvLib::IMallOpener>::Register(&opener);
  ZvLib::ServiceSource<ZvLib::IMallEntry>::Register(&opener);
}

void MallWindow::OnInitView() {
  WindowBase::OnInitView();
  engine::Transform* t = windowPart() ? windowPart()->transform() : _transform();
  customerService_.Reset(Extension::FindChild<engine::ui::Text>(t, "CustomerService"));
  // Blanked so that no placeholder is seen until onStart's text request answers.
  if (customerService_) customerService_->SetText("");
  table_.Reset(Extension::FindChild<UITable>(t, "CoinListPanel/Viewport/Content"));
  if (table_) table_->SetItemTemplate(kItemTemplate, kCellName);
}

void MallWindow::onStart() {
  WindowBase::onStart();
  ZvLib::IVipRechargeManager* catalogue = ZvLib::VipRechargeManager::Instance();
  if (!catalogue) return;
  // The overlay goes up only when no packs are held yet. It must precede the request, whose
  // callback hides it, or an immediate answer would leave it standing.
  if (!catalogue->HasServerData(VipRechargeType::NewGoin)) ZvLib::BusyOverlay::Show(0, false, nullptr);
  engine::Ref<MallWindow> self(this);
  ZvLib::LanguageManager::getValue(kCustomerServiceKey, [self](const std::string& text) {
    if (MallWindow* w = self.get())
      if (w->customerService_) w->customerService_->SetText(text);
  });
  catalogue->ReqVipRechargeItems(VipRechargeType::NewGoin, true, [self](const ZvLib::VipRechargeList* items) {
    if (MallWindow* w = self.get())
      w->OnItems(items);
    else
      ZvLib::BusyOverlay::Hide();
  });
}

// A null list leaves the table as it was, while an empty one is passed on as zero rows. Both end
// with the overlay hidden.
void MallWindow::OnItems(const ZvLib::VipRechargeList* items) {
  if (items && table_) {
    std::vector<std::any> rows;
    rows.reserve(items->size());
    for (const ZvData::VipRechargeItem& item : *items) rows.emplace_back(item);
    table_->ShowTable(rows, false);
  }
  ZvLib::BusyOverlay::Hide();
}

// ---- one pack ----

void MallItem::OnInitView() {
  UITableItemBase::OnInitView();
  engine::Transform* t = _transform();
  icon_.Reset(Extension::FindChild<engine::ui::Image>(t, "ShopItem/Icon"));
  name_.Reset(Extension::FindChild<engine::ui::Text>(t, "ShopItem/Name"));
  discount_.Reset(Extension::FindChildObj(t, "ShopItem/Discount"));
  if (discount_) discount_->SetActive(false);
  discountText_.Reset(Extension::FindChild<engine::ui::Text>(t, "ShopItem/Discount/content"));
  rate_.Reset(Extension::FindChild<engine::ui::Text>(t, "ShopItem/Rate/content"));
  price_.Reset(Extension::FindChild<engine::ui::Text>(t, "ShopItem/Price/content"));
  // The whole card is the button; a pooled cell keeps it across its items.
  engine::Ref<MallItem> self(this);
  ZvButton::initButton(t, "ShopItem", [self] {
    if (MallItem* cell = self.get()) cell->Buy();
  });
}

void MallItem::init(const std::any& data) {
  // The pointer form of any_cast gives null for a foreign type instead of throwing. The cell then
  // holds no pack, and both show and Buy return at once.
  const auto* item = std::any_cast<ZvData::VipRechargeItem>(&data);
  item_ = item ? std::optional(*item) : std::nullopt;
}

void MallItem::show() {
  if (!item_) return;
  if (name_) name_->SetText(ZvLib::LanguageManager::getValue(std::string_view(item_->nameKey)));
  if (rate_)
    rate_->SetText("$1=" + std::to_string(item_->unitPrice) + ZvLib::LanguageManager::getValue(kRateUnitKey));
  if (icon_) {
    const std::string& icon = item_->icon;
    // Switched both ways because cells are reused: a pack without an icon must not keep the
    // picture of the one before.
    icon_->gameObject()->SetActive(!icon.empty());
    if (icon.rfind("http", 0) == 0)
      ImageEx::SetCdnImage(icon_.get(), icon, true, true);
    else if (!icon.empty())
      ImageEx::setPic(icon_.get(), kAtlas, icon);
  }
  if (price_) price_->SetText(item_->PriceText());
  const std::string badge = item_->BadgeText();
  if (discount_) discount_->SetActive(!badge.empty());
  if (discountText_ && !badge.empty()) discountText_->SetText(badge);
}

void MallItem::Buy() {
  if (!item_) return;
  ZvLib::RechargeItem purchase(static_cast<std::uint32_t>(item_->rechargeId), ZvLib::RechargeType::Nomarl,
                               ZvLib::ClientInfo::Instance()->firstSdkTuziFrom(), "", 0);
  if (ZvLib::ITuzimentManger* payments = ZvLib::TuzimentManger::Instance()) payments->tuzi(purchase);
}
