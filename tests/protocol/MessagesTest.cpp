/*
 * Checks how protocol messages are packed into frames and parsed back, in two ways. The
 * MessageLayout tests compare single structures with bodies written out in hex, framed by a local
 * helper whose check value comes from a separate bitwise CRC. The MessageCatalogue tests expand
 * MessageTable.def several times with differing FISH_RECORD and FISH_MESSAGE macros, fill the
 * generated structures from one running counter and hand them to a shared round-trip and
 * truncation check. Both macros have to be defined before an include of the table and undefined
 * after it, so that the next pass can give them a new meaning.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "WireTestUtil.h"
#include "protocol/Crc64.h"
#include "protocol/Messages.h"

using Crc64::CRC64;
using FishStructs::CodecException;
using wiretest::Bytes;
using wiretest::Cat;
using wiretest::Hex;

namespace FS = FishStructs;

namespace {

// Big-endian, high byte first; the casts keep the low 8 bits of each shift. Be32(10005) gives 00
// 00 27 15.
Bytes Be32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// A frame as the server would send it: the header with the length, the id and the check value
// computed bit by bit, then the body.
Bytes Frame(std::uint32_t id, const Bytes& body) {
  // The length counts the 16 header bytes as well as the body. The eight zeros only hold the place
  // of the check value.
  Bytes frame = Cat({Be32(static_cast<std::uint32_t>(16 + body.size())), Be32(id), Bytes(8, 0), body});
  // ReferenceFrameCheck works on its own copy, in which the constant takes the place of bytes 8 to
  // 15, so the check has to be computed first and stored in the real frame afterwards.
  const Bytes check = wiretest::Be64(wiretest::ReferenceFrameCheck(frame, CRC64::DEFAULT_CHECK_CODE));
  std::copy(check.begin(), check.end(), frame.begin() + 8);
  return frame;
}

// A packed request is the hand-written frame, byte for byte, check value included.
void ExpectFrame(const Bytes& packed, std::uint32_t id, const Bytes& body) {
  EXPECT_EQ(packed, Frame(id, body));
  // The comparison above relies on the reference CRC; this one makes sure that the library's own
  // verifier accepts the frame too.
  EXPECT_TRUE(CRC64::CheckCrc64(packed));
}

}  // namespace

// The expected length is the 16 header bytes plus 44 of body: two numbers (8), a list of two (4 +
// 8), one number (4), a list of one (4 + 4) and three closing numbers (12), which makes 60. The
// last of those three is not set here and goes out as its zero preset.
TEST(MessageLayout, HitRequestWritesItsTwoListsAroundTheBombId) {
  FS::HitFishRequest req;
  req.uin = 1001;
  req.order = 7;
  req.fishdata = {{11}, {12}};
  req.fishtypedata = 0x99;
  req.fishtypeid = {{21}};
  req.fishscreendata = 3;
  req.fishbilldata = 4;
  const Bytes body =
      Hex("00 00 03 e9  00 00 00 07"
          "00 00 00 02  00 00 00 0b  00 00 00 0c"  // fishdata
          "00 00 00 99"                            // fishtypedata
          "00 00 00 01  00 00 00 15"               // fishtypeid
          "00 00 00 03  00 00 00 04  00 00 00 00");
  ExpectFrame(req.packData(), 10005, body);
  EXPECT_EQ(req.data_len, 60u);

  FS::HitFishRequest plain;  // a plain net hit: empty second list, zero single ids
  plain.uin = 1;
  plain.order = 2;
  plain.fishdata = {{5}};
  ExpectFrame(
      plain.packData(), 10005,
      Hex("00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 05 00000000 00000000 00000000 00000000 00000000"));
}

// The gun id is a signed 16-bit field in the join message but an unsigned 32-bit one in the info
// change. Reading ff fe as four bytes would swallow half of the score behind it, so the score
// expectation guards the width as much as the gun id does.
TEST(MessageLayout, PlayerMessagesReadGunIdsAtTheirOwnWidths) {
  const FS::PlayerJoinRespone join(Frame(110006, Hex("00 00 00 05  00 02 61 62  00 00 00 02"
                                                     "00 00 00 00 00 00 03 e8  ff fe  00 00 00 04")));
  EXPECT_EQ(join.uin, 5u);
  EXPECT_EQ(join.name, "ab");
  EXPECT_EQ(join.seatid, 2u);
  EXPECT_EQ(join.bullet, 1000);
  EXPECT_EQ(join.gunid, -2);
  EXPECT_EQ(join.score, 4u);
  EXPECT_EQ(join.protocol_id, 110006u);
  EXPECT_EQ(join.data_len, 42u);

  const FS::PlayerInfoChangeRespone change(
      Frame(110007, Hex("00 00 00 05  ff ff  00 00 00 09  00 00 00 00 00 00 03 e8  00 00 01 2c")));
  EXPECT_EQ(change.uin, 5u);
  EXPECT_EQ(change.flag, -1);
  EXPECT_EQ(change.score, 9u);
  EXPECT_EQ(change.bullet, 1000);
  EXPECT_EQ(change.gunid, 300u);
}

// The fields after the list can be right only if the one player record consumed exactly its own
// bytes, the two-byte name included. The single byte 01 for shooting leaves the last two numbers
// unaligned, so padding would show up there.
TEST(MessageLayout, RoomEntryAnswerWithItsPlayersBetweenNumbers) {
  const FS::IntoGameRespone entry(
      Frame(110002, Hex("ff ff  00 00 00 07"
                        "00 00 00 01  00 00 03 e9 00 02 6d 65 00 00 00 03"
                        "00 00 00 00 00 00 13 88 00 00 00 02 00 00 00 09"
                        "00 01 86 a0  00 00 00 3c  01  00 00 00 05  00 00 00 06")));
  EXPECT_EQ(entry.intoroom_flag, -1);
  EXPECT_EQ(entry.room_id, 7u);
  ASSERT_EQ(entry.userdata.size(), 1u);
  EXPECT_EQ(entry.userdata[0].uin, 1001u);
  EXPECT_EQ(entry.userdata[0].name, "me");
  EXPECT_EQ(entry.userdata[0].seatid, 3u);
  EXPECT_EQ(entry.userdata[0].bullet, 5000);
  EXPECT_EQ(entry.userdata[0].gunid, 2u);
  EXPECT_EQ(entry.userdata[0].score, 9u);
  EXPECT_EQ(entry.maxscore, 100000u);
  EXPECT_EQ(entry.lefttime, 60u);
  EXPECT_EQ(entry.shooting, 1);
  EXPECT_EQ(entry.shootingCondition, 5u);
  EXPECT_EQ(entry.tableId, 6u);
}

// The record ends with an empty string, 00 00, directly before the zero count of the second list;
// misjudging either length would shift the other. Eight ff bytes as wealth show that the field is
// unsigned, while the same pattern style in type, ff ff ff f6, has to come out as -10.
TEST(MessageLayout, TwoListsOneAfterTheOther) {
  const FS::protoWealthRankResponseV2 rank(Frame(230112, Hex("ff ff ff f6"
                                                             "00 00 00 01  00 00 00 05 00 01 61 00 00"
                                                             "ff ff ff ff ff ff ff ff 00 00 00 02 00 00"
                                                             "00 00 00 00")));
  EXPECT_EQ(rank.type, -10);
  ASSERT_EQ(rank.normalList.size(), 1u);
  EXPECT_EQ(rank.normalList[0].uin, 5u);
  EXPECT_EQ(rank.normalList[0].nick, "a");
  EXPECT_EQ(rank.normalList[0].pic, "");
  EXPECT_EQ(rank.normalList[0].wealth, 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(rank.normalList[0].vip, 2u);
  EXPECT_TRUE(rank.specialList.empty());
}

// The list has a 4-byte count and its strings have 2-byte lengths, so the empty string still takes
// two bytes, 00 00, and has to survive as an element.
TEST(MessageLayout, ListOfStrings) {
  FS::protoOpActiNoticeResponse notice;
  notice.acti_id = 9;
  notice.notice_list = {"x", ""};
  const Bytes body = Hex("00 00 00 09  00 00 00 02  00 01 78  00 00");
  ExpectFrame(notice.packData(), 235023, body);
  const FS::protoOpActiNoticeResponse parsed(Frame(235023, body));
  EXPECT_EQ(parsed.notice_list, (std::vector<std::string>{"x", ""}));
}

TEST(MessageLayout, SmallRequests) {
  FS::protoPresentCondRequest cond;
  cond.type = 2;
  const Bytes condFrame = cond.packData();
  EXPECT_EQ(condFrame.size(), 20u);
  ExpectFrame(condFrame, 30053, Hex("00 00 00 02"));
  // The same frame worked out independently for the constant 0x0123456789ABCDEF.
  const Bytes worked = Hex("00 00 00 14 00 00 75 65 3f 69 90 78 8a f2 a7 38 00 00 00 02");
  // Recomputes the check of the literal frame and compares it with the bytes it carries, which
  // tests the reference CRC itself before the other tests lean on it.
  EXPECT_EQ(wiretest::ReferenceFrameCheck(worked, 0x0123456789ABCDEFull), wiretest::CheckField(worked));
  // Only length and id are compared, because the check bytes depend on the constant that went into
  // them.
  EXPECT_EQ(Bytes(condFrame.begin(), condFrame.begin() + 8), Bytes(worked.begin(), worked.begin() + 8));

  FS::ReadNewMailRequest read;  // mail id before the user number
  read.mail_id = 7;
  read.uin = 1001;
  ExpectFrame(read.packData(), 10095, Hex("00 00 00 07 00 00 03 e9"));

  FS::protoVipRoomListRequest vip;  // the structure without an id
  vip.uin = 1;
  EXPECT_EQ(vip.protocol_id, 0u);
  ExpectFrame(vip.packData(), 0, Hex("00 00 00 01"));

  FS::GetPlayerPicRequest pic;
  pic.type = 1;
  pic.data = "1001";
  ExpectFrame(pic.packData(), 10021, Hex("00 00 00 01 00 04 31 30 30 31"));

  FS::ChangeGunRequest gun;
  gun.uin = 1;
  // 40000 is 0x9c40, which becomes -25536 as a signed 16-bit number; the wire still shows 9c 40.
  gun.id = static_cast<std::int16_t>(40000);  // the low 16 bits of a larger id
  ExpectFrame(gun.packData(), 10008, Hex("00 00 00 01 9c 40"));

  FS::ShootRequest shot;
  shot.uin = 1;
  shot.order = 3;
  // Negative coordinates travel in two's complement: 7071 is 0x1b9f, so -7071 is ff ff e4 61.
  shot.x = -7071;
  shot.y = 7071;
  ExpectFrame(shot.packData(), 10009, Hex("00 00 00 01 00 00 00 03 ff ff e4 61 00 00 1b 9f 00 00 00 00"));
}

namespace {

// Mostly distinct small numbers, so that a skipped or swapped field shows up as a wrong value. The
// truncation test below counts back from the end of this body, so its offset depends on the
// recharge count and the two-letter channel staying last.
const Bytes kLoginBody =
    Hex("00 01 64  00 00  00 00 03 e9  00 00 00 02  00 01 6e  00 00 00 03  00 00  00 00"
        "00 00 00 04  ff ff ff ff ff ff ff fb  00 00 00 06  00 00 00 07  00 00 00 08"
        "00 00 00 00 00 00 00 09  00 00 00 0a  00 00 00 01  00 00 00 0b"
        "00 00 00 01  00 00 00 01 00 01 67 00 00 00 02 00 00 00 00 00 02 00 04 6e 6f 74 65"  // area_list
        "00 00 00 00"                                                                        // friend_list
        "00 00 00 01  00 00 00 01 00 00 00 02 00 00 00 03"                                   // pkg_list
        "00 00 00 00"                                                                        // recharge_list
        "00 02 63 68");                                                                      // channel

}  // namespace

// The channel comes after all four lists, two of them empty, and is read correctly only if the
// parser leaves each list at its exact end.
TEST(MessageLayout, LoginAnswerWithFourLists) {
  const FS::LoginRespone login(Frame(110000, kLoginBody));
  EXPECT_EQ(login.device_id, "d");
  EXPECT_EQ(login.account, "");
  EXPECT_EQ(login.uin, 1001u);
  EXPECT_EQ(login.nick, "n");
  EXPECT_EQ(login.coin, -5);
  EXPECT_EQ(login.bank_coin, 9);
  EXPECT_EQ(login.trumpet, 11u);
  ASSERT_EQ(login.area_list.size(), 1u);
  EXPECT_EQ(login.area_list[0].game_id, 1u);
  EXPECT_EQ(login.area_list[0].game_name, "g");
  EXPECT_EQ(login.area_list[0].area_id, 2u);
  EXPECT_EQ(login.area_list[0].area_flags, 2u);
  EXPECT_EQ(login.area_list[0].area_note, "note");
  EXPECT_TRUE(login.friend_list.empty());
  ASSERT_EQ(login.pkg_list.size(), 1u);
  EXPECT_EQ(login.pkg_list[0].num, 3u);
  EXPECT_TRUE(login.recharge_list.empty());
  EXPECT_EQ(login.channel, "ch");
}

TEST(MessageLayout, ListCountsBeyondTheElementsFailTheWholeMessage) {
  // The recharge list claims five records where none follow: the trailing channel is missing too.
  Bytes body = kLoginBody;
  // The channel takes 4 bytes (length 2 plus "ch") and the recharge count another 4, so the count
  // starts 8 bytes before the end.
  const std::size_t rechargeCount = body.size() - 4 - 4;
  // Index 3 is the low byte of the big-endian count, which turns 0 into 5.
  body[rechargeCount + 3] = 5;
  EXPECT_THROW(FS::LoginRespone{Frame(110000, body)}, CodecException);

  // A count near 2^32 with nothing behind it fails at once, without allocating for the count.
  EXPECT_THROW(FS::SceneRespone{Frame(110004, Hex("00 00 00 01 00 00 05 dc ff ff ff ff"))}, CodecException);
  // The two bytes behind the count would do for one empty string, so the failure has to come from
  // the count exceeding what is left.
  EXPECT_THROW(FS::protoOpActiNoticeResponse{Frame(235023, Hex("00 00 00 01 ff ff ff ff 00 00"))},
               CodecException);
}

TEST(MessageLayout, FrameInAReusedBufferReadsOnlyItsOwnBytes) {
  // A short scene answer whose list claims two fish but carries one, followed in the buffer by
  // the leftovers of a longer earlier frame that would supply the missing fish.
  const Bytes frame = Frame(110004, Hex("00 00 00 01 00 00 05 dc 00 00 00 02 00 00 00 0b"));
  // The frame is 32 bytes long by its own header. In the enlarged buffer the second fish would
  // read as zero, so a parser bounded by the buffer instead of the header length would not throw.
  Bytes buffer = frame;
  buffer.resize(256, 0x00);
  EXPECT_THROW(FS::SceneRespone{buffer}, CodecException);

  // The opposite case: a complete 28-byte frame has to parse although filler follows it.
  const Bytes whole = Frame(110004, Hex("00 00 00 01 00 00 05 dc 00 00 00 00"));
  Bytes reused = whole;
  reused.resize(256, 0x11);
  const FS::SceneRespone scene(reused);
  EXPECT_EQ(scene.usetime, 1500u);
  EXPECT_TRUE(scene.fishdata.empty());
}

// ---- Every structure of the catalogue -----------------------------------------------------

namespace {

// Fills fields with distinct values that use every byte of their width (and the sign bit of
// signed types), texts with a non-ASCII character and lists with two elements.
struct Filler {
  // Moves on with every number or text filled, so neighbouring fields get different values and a
  // swap between them is noticed.
  std::uint64_t n = 1;
  template <typename T>
  T next() {
    // The first call gives 0x8171615141312111; the cast keeps the low bytes, so a uint8_t gets
    // 0x11 and an int16_t 0x2111.
    const std::uint64_t v = 0x8070605040302010ull ^ (n++ * 0x0101010101010101ull);
    return static_cast<T>(v);
  }
};

// Takes all integer widths; strings, records and lists have overloads of their own.
template <typename T>
requires std::is_integral_v<T>
void fill(Filler& f, T& v) { v = f.next<T>(); }
// The last two bytes are one character in UTF-8, so "s1" plus that character is 4 bytes long; a
// length counted in characters would be wrong.
void fill(Filler& f, std::string& v) { v = "s" + std::to_string(f.n++) + "\xC3\xA9"; }

// Declares the overloads for all records ahead of their definitions, so a record may use another
// one whatever their order in the table. Some records, such as MailInfo, occur in no message list,
// hence maybe_unused.
#define FISH_RECORD(name, ...) [[maybe_unused]] void fill(Filler& f, FS::name& rec);
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

// Two elements rather than one, so that the second is read from where the first ended.
template <typename T>
void fill(Filler& f, std::vector<T>& list) {
  list.resize(2);
  for (T& e : list) fill(f, e);
}

// The type argument is not needed: overload resolution picks the right fill from the member
// itself.
#define FISH_FILL_RECORD_FIELD(type, field) fill(f, rec.field);
#define FISH_RECORD(name, ...) \
  void fill(Filler& f, FS::name& rec) { FISH_FOR_EACH(FISH_FILL_RECORD_FIELD, __VA_ARGS__) }
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

// Takes the message by non-const reference because packData() stores the length and check value in
// it, which the comparisons below rely on. An ASSERT that fails here leaves only this function, so
// the catalogue loop goes on with the next structure.
template <typename M>
void CheckStructure(M& msg, const char* idName) {
  // Presets of a new message.
  const M fresh;
  EXPECT_EQ(fresh.data_len, 0u);
  EXPECT_EQ(fresh.protocol_id, M::kId);
  EXPECT_EQ(fresh.check_data, CRC64::DEFAULT_CHECK_CODE);
  // The structure without an id has no enumerator to look up.
  if (M::kId != 0) {
    // Has to be an ASSERT, since the next line dereferences the result.
    ASSERT_TRUE(FS::FindMsgType(M::kId).has_value());
    EXPECT_STREQ(FS::MsgTypeName(*FS::FindMsgType(M::kId)), idName);
  }

  // A new message packs and parses back with empty texts and lists.
  M empty;
  const Bytes emptyFrame = empty.packData();
  // The frame is packed first, so that empty already carries the length and check value that the
  // parsed copy reads from the header.
  EXPECT_EQ(M{emptyFrame}, empty);

  // A filled one, too, header included: the parsed check is the frame's, not the constant.
  const Bytes frame = msg.packData();
  ASSERT_TRUE(CRC64::CheckCrc64(frame));
  EXPECT_EQ(msg.data_len, frame.size());
  EXPECT_EQ(msg.check_data, wiretest::CheckField(frame));
  const M parsed(frame);
  EXPECT_EQ(parsed, msg);

  // Surplus bytes after the fields are ignored, inside the frame's length or after it.
  Bytes longer = frame;
  longer.insert(longer.end(), {0xAA, 0xBB, 0xCC});
  EXPECT_EQ(M{longer}, msg);
  Bytes surplusInside = longer;
  const Bytes len = Be32(static_cast<std::uint32_t>(longer.size()));
  // Only the length is rewritten. The check bytes stay those of the original frame, so that the
  // parsed check_data still equals the one in msg.
  std::copy(len.begin(), len.end(), surplusInside.begin());
  M withSurplus(surplusInside);
  EXPECT_EQ(withSurplus.data_len, longer.size());
  // The length now differs on purpose by 3; it is put back so that the comparison covers all the
  // rest.
  withSurplus.data_len = msg.data_len;
  EXPECT_EQ(withSurplus, msg);

  // Every shorter frame fails: cut short, or short by its own length inside a longer buffer.
  for (std::size_t cut = 0; cut < frame.size(); ++cut) {
    EXPECT_THROW(M{Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(cut))}, CodecException)
        << "cut at " << cut;
    // Lengths below 16 would not even cover the header; those cuts are tried only as shortened
    // buffers above.
    if (cut >= 16) {
      Bytes shortLen = frame;
      const Bytes l = Be32(static_cast<std::uint32_t>(cut));
      std::copy(l.begin(), l.end(), shortLen.begin());
      EXPECT_THROW(M{shortLen}, CodecException) << "length " << cut;
    }
  }
}

}  // namespace

TEST(MessageCatalogue, EveryStructureRoundTripsAndFailsWhenShort) {
  int messages = 0;
  std::set<std::uint32_t> ids;
  // One filler serves all structures, so its values run on from message to message.
  Filler f;
#define FISH_FILL_FIELD(type, field) fill(f, msg.field);
#define FISH_RECORD(name, ...)
// Each table line becomes a block of its own, so msg can be declared anew. The stringized id is
// the enumerator's name, which CheckStructure compares with MsgTypeName().
#define FISH_MESSAGE(name, id, direction, ...)                                                          \
  {                                                                                                     \
    SCOPED_TRACE(#name);                                                                                \
    FS::name msg;                                                                                       \
    FISH_FOR_EACH(FISH_FILL_FIELD, __VA_ARGS__)                                                         \
    CheckStructure(msg, #id);                                                                           \
    /* servers send 9999 and ids from 100000 */                                                         \
    EXPECT_EQ(std::string(#direction) == "ToClient", FS::name::kId == 9999 || FS::name::kId >= 100000); \
    ++messages;                                                                                         \
    ids.insert(FS::name::kId);                                                                          \
  }
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
  // A fixed count, to be raised with the table; it keeps lines from being lost or added unnoticed.
  EXPECT_EQ(messages, 129);
  EXPECT_EQ(ids.size(), 129u);  // 128 ids and the one structure without
}

TEST(MessageCatalogue, RecordsPresetEveryField) {
  int records = 0;
// A number without an initializer would be indeterminate in rec but zero in zero, so the two are
// reliably equal only if the members have presets.
#define FISH_RECORD(name, ...) \
  {                            \
    FS::name rec;              \
    FS::name zero{};           \
    EXPECT_EQ(rec, zero);      \
    ++records;                 \
  }
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
  EXPECT_EQ(records, 22);
  // A const object without an initializer compiles only if its members have presets or its class
  // provides a constructor.
  const FS::GameUserData user;
  EXPECT_EQ(user.uin, 0u);
  EXPECT_EQ(user.name, "");
}

TEST(MessageCatalogue, EnumerationHoldsEveryIdOnce) {
  const auto all = FS::AllMsgTypes();
  // One more than the 128 ids of the structures: ECHO, with the value 1, matches none of them.
  EXPECT_EQ(all.size(), 129u);
  std::set<std::int32_t> values;
  for (FS::MsgType t : all) {
    values.insert(static_cast<std::int32_t>(t));
    EXPECT_EQ(FS::FindMsgType(static_cast<std::int32_t>(t)), t);
  }
  // The set drops duplicates, so equal sizes mean that no two enumerators share a value.
  EXPECT_EQ(values.size(), all.size());
  EXPECT_EQ(FS::FindMsgType(3), std::nullopt);  // the keep-alive is no member
  EXPECT_EQ(FS::FindMsgType(0), std::nullopt);
  EXPECT_EQ(FS::FindMsgType(-1), std::nullopt);
  EXPECT_EQ(FS::FindMsgType(237015), std::nullopt);                            // past the last id
  EXPECT_EQ(FS::FindMsgType(110012), std::nullopt);                            // between two ids
  // Cut to 32 bits, this number would be 110005, a valid id, so the lookup has to compare the full
  // 64-bit value.
  EXPECT_EQ(FS::FindMsgType((std::int64_t{1} << 32) + 110005), std::nullopt);  // no truncation
  EXPECT_EQ(static_cast<int>(FS::MsgType::ECHO), 1);
  EXPECT_STREQ(FS::MsgTypeName(FS::MsgType::LOGIN_RESPONE), "LOGIN_RESPONE");
  EXPECT_EQ(FS::MsgTypeName(static_cast<FS::MsgType>(3)), nullptr);
}
