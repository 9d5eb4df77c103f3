// Every text of the hall's windows that fill themselves from the tables, the language files and
// the server's answers (records, one game's details, mail, rank, bank, shop, account, settings,
// agreements), of the hall's top bar and of the plate that names a room on entering it, in
// Chinese and in English, with the longest values those sources hold: room names from the room
// table, pack names from the language files, nicknames as long and wide as the account rules
// allow, coin counts of eleven digits. Each text must be laid out whole in its box, and on the
// drawn frame its glyphs must lie inside the box and reach across and down the whole laid-out
// string (a cut word or a lost second line draws less); texts side by side keep a gap. Every
// label of those windows' buttons, of the hall's own buttons and of the message box (with the
// longest words the code puts on its buttons) is drawn inside its button with a margin. The
// frames are written as PNGs next to the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../sdl/ButtonLabels.h"
#include "HallWindowFixture.h"
#include "app/hall/BankWindow.h"
#include "app/hall/MailWindow.h"
#include "app/hall/MallWindow.h"
#include "app/hall/RankWindow.h"
#include "app/hall/ReportWindow.h"
#include "config/LanguageManager.h"
#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/Events.h"
#include "game/effects/ShowNotify.h"
#include "handlers/LoginEnums.h"
#include "platform/payment/VipRecharge.h"
#include "protocol/Messages.h"
#include "engine/ui/TextGenerator.h"
#include "ui/MessageNotify.h"
#include "ui/UITable.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;
using sdltest::Box;
namespace FS = FishStructs;

// Coin counts as long as the windows must show: eleven digits, beyond any pack, room limit or
// 32-bit count.
constexpr std::int64_t kMostCoins = 99999999999;
// Nicknames are 2 to 8 letters, digits or CJK characters: the widest of each kind.
const std::string kWideNick = "WWWWWWWW";
const std::string kCjkNick = "鑫鑫鑫鑫鑫鑫鑫鑫";
// The language keys of the shop's packs (its catalogue names them by these keys).
constexpr const char* kPackKeys[] = {"122101", "122102", "122103", "122104"};

// The rooms of the room table with their name keys, longest name (in the current language) first.
std::vector<FS::RoomListData> TableRooms() {
  std::ifstream in(std::string(FISH_SOURCE_DIR) + "/assets/Json/tdictroom.json");
  std::vector<FS::RoomListData> rooms;
  for (const auto& row : nlohmann::json::parse(in)) {
    FS::RoomListData room;
    room.room_id = row["ROOM_ID"].get<std::uint32_t>();
    room.room_name = row["ROOM_NAME"].get<std::string>();
    room.room_name_key = static_cast<std::uint32_t>(std::stoul(row["ROOM_NAME_KEY"].get<std::string>()));
    rooms.push_back(room);
  }
  auto length = [](const FS::RoomListData& r) {
    return ui::Utf8ToUtf16(ZvLib::LanguageManager::getValue(static_cast<std::int32_t>(r.room_name_key))).size();
  };
  std::stable_sort(rooms.begin(), rooms.end(), [&](const auto& a, const auto& b) { return length(a) > length(b); });
  return rooms;
}

UITable* TableOf(const char* window, const std::string& path) {
  SceneObject* w = SceneObject::Find(window);
  return w ? ZvLib::Extension::FindChild<UITable>(w->transform(), path) : nullptr;
}

class TableTexts : public halltest::HallWindowFixture,
                   public ::testing::WithParamInterface<std::int32_t> {
 public:
  void TearDown() override {
    if (ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance())
      if (auto zh = languages->GetLanguageItemByType(ZvLib::LanguageTypeDefine::LAN_zh_cn))
        languages->SwitchLanguage(zh);
    ZvData::DataRoomList::Instance()->Clear();
    ZvData::DataUser::Instance()->Clear();
    WindowManager::ClearRegistryForTests();
    HallWindowFixture::TearDown();
  }

  struct Shown {
    ui::Text* text;
    Box box;
  };

  // The texts of the window to check: shown, not empty, and inside the list viewport that clips
  // them (rows scrolled out of sight are not drawn).
  std::vector<Shown> ShownTexts(SceneObject* root, int frameWidth, int frameHeight) {
    std::vector<Shown> out;
    for (ui::Text* t : root->GetComponentsInChildren<ui::Text>()) {
      if (!t->enabled() || !t->gameObject()->activeInHierarchy() || t->shownText().empty() || t->color().a < 0.1f)
        continue;
      const Box box = ScreenBox(t->gameObject(), frameHeight);
      if (box.x0 < 0 || box.y0 < 0 || box.x1 > frameWidth || box.y1 > frameHeight) continue;
      bool clipped = false;
      for (Transform* p = t->transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<ui::RectMask2D>()) {
          const Box clip = ScreenBox(p->gameObject(), frameHeight);
          clipped = box.x0 < clip.x0 || box.y0 < clip.y0 || box.x1 > clip.x1 || box.y1 > clip.y1;
          break;
        }
      if (!clipped) out.push_back({t, box});
    }
    return out;
  }

  // Where the laid-out glyphs of a text lie on the frame (its box is its rectangle on the screen).
  static Box GlyphBox(const ui::TextLayout& layout, const Rect& rect, const Box& box) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t q = 0; q + 3 < layout.vertices.size(); q += 4) {
      const Vector3 a = layout.vertices[q].position, c = layout.vertices[q + 2].position;
      if (a.x == c.x || a.y == c.y) continue;  // a space or a tag
      x0 = std::min({x0, a.x, c.x}), x1 = std::max({x1, a.x, c.x}), y0 = std::min({y0, a.y, c.y}),
      y1 = std::max({y1, a.y, c.y});
    }
    const float sx = (box.x1 - box.x0) / rect.width, sy = (box.y1 - box.y0) / rect.height;
    return {box.x0 + static_cast<int>(std::floor((x0 - rect.xMin()) * sx)),
            box.y1 - static_cast<int>(std::ceil((y1 - rect.yMin()) * sy)),
            box.x0 + static_cast<int>(std::ceil((x1 - rect.xMin()) * sx)),
            box.y1 - static_cast<int>(std::floor((y0 - rect.yMin()) * sy))};
  }

  // Checks every shown text of the window on the frame drawn now: the frame again without the
  // texts, taken without time passing, leaves only their glyphs in the difference.
  void ExpectEveryTextWhole(const char* windowName) {
    SceneObject* root = SceneObject::Find(windowName);
    ASSERT_NE(root, nullptr) << windowName << " did not open";
    auto with = window_->lastFrame();
    ASSERT_TRUE(with);
    const std::string language = GetParam() == ZvLib::LanguageTypeDefine::LAN_en_us ? "en" : "zh";
    window_->SaveLastFrame(std::filesystem::current_path().string() + "/table_texts_" + windowName + "_" +
                           language + ".png");
    const std::vector<Shown> shown = ShownTexts(root, with->width, with->height);
    ASSERT_FALSE(shown.empty());
    std::vector<Color> colours;
    for (const Shown& s : shown) {
      colours.push_back(s.text->color());
      Color clear = s.text->color();
      clear.a = 0;
      s.text->SetColor(clear);
    }
    host_->Step();
    auto without = window_->lastFrame();
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i].text->SetColor(colours[i]);
    host_->Step();

    auto changed = [&](int x, int y) {
      const std::uint8_t* q = sdltest::Pixel(*without, x, y);
      return sdltest::Distance(sdltest::Pixel(*with, x, y), {q[0], q[1], q[2]}) > 40;
    };
    auto inAnyBox = [&](int x, int y) {
      for (const Shown& s : shown)
        if (x >= s.box.x0 - 1 && x < s.box.x1 + 1 && y >= s.box.y0 - 1 && y < s.box.y1 + 1) return true;
      return false;
    };
    std::vector<Box> inks(shown.size(), Box{0, 0, 0, 0});
    for (const Shown& s : shown) {
      ui::Text* t = s.text;
      SCOPED_TRACE(std::string(windowName) + " " + t->gameObject()->GetName() + " \"" + t->shownText() + "\"");
      // Laid out whole: every unit on a kept line, the lines within the box.
      const ui::TextLayout& layout = t->shownLayout();
      const Rect rect = t->gameObject()->GetComponent<ui::RectTransform>()->rect();
      EXPECT_EQ(layout.visibleUnits, static_cast<int>(ui::Utf8ToUtf16(t->shownText()).size()))
          << "part of the text is cut off";
      EXPECT_LE(layout.width, rect.width + 1) << "wider than its box";
      EXPECT_LE(layout.height, rect.height + 1) << "taller than its box";

      // Drawn: the glyphs across the laid-out width and down its lines, none beside the box.
      int x0 = s.box.x1, x1 = s.box.x0 - 1, y0 = s.box.y1, y1 = s.box.y0 - 1, outside = 0;
      const int ring = 8;
      for (int y = std::max(s.box.y0 - ring, 0); y < std::min(s.box.y1 + ring, with->height); ++y)
        for (int x = std::max(s.box.x0 - ring, 0); x < std::min(s.box.x1 + ring, with->width); ++x) {
          if (!changed(x, y)) continue;
          if (x >= s.box.x0 - 1 && x < s.box.x1 + 1 && y >= s.box.y0 - 1 && y < s.box.y1 + 1)
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
          else if (!inAnyBox(x, y))
            ++outside;
        }
      EXPECT_LE(outside, 3) << "glyphs drawn beside the box";
      ASSERT_LE(x0, x1) << "nothing drawn";
      inks[static_cast<std::size_t>(&s - shown.data())] = GlyphBox(layout, rect, s.box);
      EXPECT_GE(x1 - x0 + 1, 0.85f * layout.width - 2) << "the glyphs stop short of the laid-out width";
      const float lineHeight = t->activeFont()->LineHeight(static_cast<float>(layout.fontSizeUsed));
      EXPECT_GE(y1 - y0 + 1, layout.height - 0.6f * lineHeight) << "lines of the text are not drawn";
    }
    // Texts side by side keep a gap between their laid-out glyphs: two numbers that touch read as one.
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const Box &a = inks[i], &b = inks[j];
        if (std::min(a.y1, b.y1) <= std::max(a.y0, b.y0)) continue;
        EXPECT_GE(std::max(a.x0, b.x0) - std::min(a.x1, b.x1), 4)
            << windowName << ": \"" << shown[i].text->shownText() << "\" and \"" << shown[j].text->shownText()
            << "\" touch or overlap";
      }
  }

  // Every shown button of the window keeps its labels inside it with a margin, on the frame
  // drawn now.
  void ExpectEveryButtonLabelInside(const char* windowName) {
    SceneObject* root = SceneObject::Find(windowName);
    ASSERT_NE(root, nullptr) << windowName;
    sdltest::ExpectLabelsInsideButtons(root, [this] {
      host_->Step();
      return window_->lastFrame();
    });
  }

  void Open(const char* name, const char* tpl) {
    WindowManager::RegistWindow(name, tpl);
    ASSERT_NE(WindowManager::AddWindow<WindowBase>(name, "", CreateWinMode::CloseCurWin, true, true), nullptr);
    Step(2);
  }

  // ---- the windows, each with the longest values it can be given ----

  void Records() {
    ASSERT_NO_FATAL_FAILURE(Open("ReportWindow", "UIPanel/ReportWindow"));
    FS::protoFishMatchResultResponseV2 page;
    page.nTotalPage = 999;
    page.nTotalCost = kMostCoins;
    page.nTotalSocre = kMostCoins;
    page.nTotalGain = -kMostCoins;
    // One row per room, the longest names first; the match id's number names the room.
    const std::vector<FS::RoomListData> rooms = TableRooms();
    for (std::size_t i = 0; i < 5 && i < rooms.size(); ++i)
      page.vecMatchInfo.push_back({std::to_string(rooms[i].room_id % 10) + "_game", kMostCoins, kMostCoins,
                                   i % 2 ? kMostCoins : -kMostCoins, 1999999999u, 1999999999u});
    ReportManager::Instance()->ReportListDataRes(page);
    Step(3);
  }

  void Details() {
    FS::FISH_MATCH_V2 game{"3_game", kMostCoins, kMostCoins, -kMostCoins, 1999999999u, 1999999999u};
    WindowManager::RegistWindow("ReportDetailWindow", "UIPanel/ReportDetailWindow");
    ASSERT_NE(WindowManager::AddWindow<WindowBase>("ReportDetailWindow", "", CreateWinMode::CloseCurWin, true,
                                                   true, game),
              nullptr);
    Step(2);
    FS::protoFishMatchInfoResponse detail;
    detail.MatchId = game.MatchId;
    for (std::uint32_t kind : {1u, 2u, 3u, 10u, 20u, 21u, 30u, 135u, 138u}) detail.vecFishInfo.push_back({kind, 99999});
    detail.taxRate = 9999;
    detail.tax = 4294967295u;
    ReportManager::Instance()->ReportDetailDataRes(detail);
    Step(3);
  }

  void Mail() {
    ASSERT_NO_FATAL_FAILURE(Open("MailWindow", "UIPanel/MailWindow"));
    // A player's gift mail names the giver; the title is the longest the mail list is drawn for.
    std::vector<FS::NewMailInfo> mails;
    for (const std::string& nick : {kWideNick, kCjkNick})
      mails.push_back({static_cast<std::uint32_t>(mails.size() + 1), nick, "Coins from " + nick, 0, "20991231235959"});
    IMailService* service = MailManager::Instance();
    service->SetMailList(mails);
    ZvData::CurrentMailInfo info;
    info.id = 1;
    info.content = "A gift from " + kWideNick + ".";
    info.coin = kMostCoins;
    service->OnRecvReadMailRsp(info);
    Step(3);
  }

  void Rank() {
    ZvData::DataUser::Instance()->uin(100);
    ASSERT_NO_FATAL_FAILURE(Open("RankWindow", "UIPanel/RankWindow"));
    std::vector<FS::WealthRankInfo> rows;
    for (std::uint32_t i = 0; i < 100; ++i)
      rows.push_back({i + 1, i % 2 ? kCjkNick : kWideNick, "", static_cast<std::uint64_t>(kMostCoins), 0, ""});
    RankManager::Instance()->RecvRankList(rows, static_cast<std::int32_t>(ZvData::RankType::GOLD));
    Step(2);
    // The own place with three digits, and rows that show their places as numbers.
    if (UITable* table = TableOf("RankWindow", "window/Rank/TableList/Viewport/Content")) {
      std::vector<std::any> shown;
      for (std::int32_t place : {98, 99, 100, 97})
        shown.emplace_back(ZvData::WealthRankInfo{place, ZvData::RankType::GOLD, 1, place % 2 ? kCjkNick : kWideNick,
                                                  "", static_cast<std::uint64_t>(kMostCoins), 0, ""});
      table->ShowTable(shown, false);
    }
    Step(3);
  }

  void Bank() {
    ZvData::DataUser::Instance()->coin(kMostCoins);
    ASSERT_NO_FATAL_FAILURE(Open("BankWindow", "UIPanel/BankWindow"));
    ZvData::PresentPropsCondition rules;
    rules.totalRecharge = 4294967295u;
    rules.presentLimitEveryTime = kMostCoins;
    rules.reverse1 = kMostCoins;
    rules.reverse2 = 9999;
    ZvLib::EventSystem::SendEvent(Event_UI::recvPresentBarbetteCondNotify, rules);
    ZvData::PresentPropsInfo received;
    received.recordType = ZvData::PresentRecodeType::Type_Receive_Gold;
    for (const std::string& nick : {kWideNick, kCjkNick, kWideNick, kCjkNick})
      received.infoList.push_back({4294967295u, nick, 1999999999u, kMostCoins, 0, "", received.recordType});
    ZvLib::EventSystem::SendEvent(Event_UI::EVT_PRESENT_PROPS_RECORD_RET, received);
    // The receiver's nickname beside the id field.
    ZvData::UserInfo receiver;
    receiver.uin = 4294967295u;
    receiver.nick = kWideNick;
    ZvLib::EventSystem::SendEvent(Event_UI::recvUserInfoNotify, receiver);
    Step(3);
  }

  void Account() {
    ZvData::DataUser* user = ZvData::DataUser::Instance();
    user->uin(4294967295u);
    user->coin(kMostCoins);
    user->nick(kCjkNick);
    ASSERT_NO_FATAL_FAILURE(Open("AccountWindow", "UIPanel/AccountWindow"));
    Step(2);
  }

  // The current language's name on its button (the two runs show both names).
  void Settings() { ASSERT_NO_FATAL_FAILURE(Open("SettingWindow", "UIPanel/SettingWindow")); }

  // Both agreements: the title the language files give each, and its pages.
  void Agreement(int type) {
    WindowManager::RegistWindow("AgreementWindow", "UIPanel/AgreementWindow");
    ASSERT_NE(WindowManager::AddWindow<WindowBase>("AgreementWindow", "", CreateWinMode::CloseCurWin, true, true,
                                                   std::any(type)),
              nullptr);
    Step(3);
  }
  void Service() { Agreement(0); }
  void Privacy() { Agreement(1); }

  // The hall's own bar: the player's nickname, level and coins.
  void TopBar() {
    if (IWindowManager* windows = WindowManager::SceneMgr()) windows->CloseAllWindow();
    ZvData::DataUser* user = ZvData::DataUser::Instance();
    user->nick(kCjkNick);
    user->coin(kMostCoins);
    user->level(999);
    ZvLib::EventSystem::SendEvent(Event_Commen::recvUpdateAccountInfo);
    Step(3);
  }

  // The hall's own buttons, every one of the bar shown (the feature switches hide some).
  void HallButtons() {
    if (IWindowManager* windows = WindowManager::SceneMgr()) windows->CloseAllWindow();
    SceneObject* bar = SceneObject::Find("ButtonBar");
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->transform()->childCount(); ++i) bar->transform()->GetChild(i)->gameObject()->SetActive(true);
    Step(3);
  }

  // The message box with its three buttons, each with the widest word the code puts on it.
  void MessageBox() {
    using Type = IMessageNotify::ButtonType;
    if (SceneObject* plates = SceneObject::Find("RoomNames")) plates->SetActive(false);
    auto widest = [](std::initializer_list<std::int32_t> keys) {
      ui::TextSettings s;
      s.font = ui::Font::Load(ui::Font::kDefaultPath);
      s.fontSize = 28;
      std::string best;
      for (std::int32_t key : keys) {
        const std::string word = ZvLib::LanguageManager::getValue(key);
        if (ui::TextGenerator::PreferredWidth(word, s) > ui::TextGenerator::PreferredWidth(best, s)) best = word;
      }
      return best;
    };
    MessageNotify* box = MessageNotify::Instance();
    ASSERT_NE(box, nullptr);
    // OK: recharge, quick start, yes, OK; Cancel: cancel, no; Confirm: OK, switch account, log in
    // again, the two retries and the desktop payment's OK.
    box->setButton(Type::OK, widest({171020100, 150806, 17101300, 150236}));
    box->setButton(Type::Cancel, widest({121097, 17101301}));
    box->setButton(Type::Confirm, widest({150236, 122050, 171030030, 171030031, 180419007, 121024}));
    box->showNotify(ZvLib::LanguageManager::getValue(130226), "");
    Step(3);
  }

  // The plate that names the room on entering it, drawn at the room's design scale, for every
  // room of the table.
  void RoomNames() {
    SceneObject* canvas = SceneObject::Create("RoomNames");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(100);
    auto tpl = Resources::LoadTemplate("GameScene/ShowText/RoomName/RoomName");
    ASSERT_TRUE(tpl);
    const std::vector<FS::RoomListData> rooms = TableRooms();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      SceneObject* plate = Instantiate(*tpl, canvas);
      ASSERT_NE(plate, nullptr);
      plate->transform()->SetLocalPosition({0, 290 - 110.f * static_cast<float>(i), 0});
      plate->GetComponent<ShowNotifyItem>()->init(
          ZvLib::LanguageManager::getValue(static_cast<std::int32_t>(rooms[i].room_name_key)));
    }
    Step(3);
  }

  void Shop() {
    ASSERT_NO_FATAL_FAILURE(Open(MallWindow::kName, "UIPanel/MallWindow"));
    // The catalogue's packs as the window shows them once they arrive.
    std::vector<std::any> packs;
    for (const char* key : kPackKeys) {
      ZvData::VipRechargeItem pack;
      pack.type = ZvData::VipRechargeType::NewGoin;
      pack.nameKey = key;
      pack.icon = "coins_4";
      pack.price = 999999;
      pack.money = 9999999;
      pack.discount = "99";
      pack.unitPrice = 99999;
      packs.emplace_back(pack);
    }
    UITable* table = TableOf(MallWindow::kName, "window/CoinListPanel/Viewport/Content");
    ASSERT_NE(table, nullptr);
    table->ShowTable(packs, false);
    Step(3);
  }
};

TEST_P(TableTexts, EveryTextOfTheWindowsShowsWholeInsideItsBoxAndEveryButtonLabelInsideItsButton) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
  ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance();
  ASSERT_NE(languages->GetLanguageItemByType(GetParam()), nullptr);
  languages->SwitchLanguage(languages->GetLanguageItemByType(GetParam()));
  ZvData::DataUser::Instance()->nick(kWideNick);
  ZvData::DataRoomList::Instance()->Clear();
  for (const FS::RoomListData& room : TableRooms()) ZvData::DataRoomList::Instance()->addRoom(room);
  std::vector<std::string> errors;
  ASSERT_TRUE(fishtest::InstantiateHall(errors));
  Step(2);

  struct Case {
    const char* window;
    void (TableTexts::*fill)();
  };
  const Case cases[] = {{"ReportWindow", &TableTexts::Records}, {"ReportDetailWindow", &TableTexts::Details},
                        {"MailWindow", &TableTexts::Mail},      {"RankWindow", &TableTexts::Rank},
                        {"BankWindow", &TableTexts::Bank},      {MallWindow::kName, &TableTexts::Shop},
                        {"AccountWindow", &TableTexts::Account}, {"SettingWindow", &TableTexts::Settings},
                        {"AgreementWindow", &TableTexts::Service}, {"AgreementWindow", &TableTexts::Privacy},
                        {"TopPanel", &TableTexts::TopBar},       {"ButtonBar", &TableTexts::HallButtons},
                        {"RoomNames", &TableTexts::RoomNames},   {"MessageNotify", &TableTexts::MessageBox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ASSERT_NO_FATAL_FAILURE((this->*c.fill)());
    ExpectEveryTextWhole(c.window);
    ExpectEveryButtonLabelInside(c.window);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TableTexts,
                         ::testing::Values(ZvLib::LanguageTypeDefine::LAN_zh_cn, ZvLib::LanguageTypeDefine::LAN_en_us),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return info.param == ZvLib::LanguageTypeDefine::LAN_en_us ? std::string("English")
                                                                                     : std::string("Chinese");
                         });

}  // namespace
