// Every structure's wire signature, written out by hand from the protocol's message lists, against
// the structures the catalogue generates. The catalogue's round trips cannot see a wrong type or a
// swapped field (writer and reader come from the same line); this table can.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/Messages.h"

namespace FS = FishStructs;

namespace {

// Field types in wire order, blank-separated: u8 i16 u16 i32 u32 i64 u64 str list<Record> list<str>.
struct MessageSignature {
  // Has to be spelled like the structure in the table, because it is the key for looking up the
  // generated entry.
  const char* name;
  std::uint32_t id;  // 0: the one structure without an id
  // Compared as one string, so the tags need exactly one blank between them and none at either
  // end.
  const char* fields;
};
// Records have no id and no header of their own; they travel inside the lists of messages.
struct RecordSignature {
  const char* name;
  const char* fields;
};

// Keep this written by hand: filled from the table, it would agree with any mistake made there.
// The order of the lines is free, since entries are found by name, but a name may appear only once
// because a matched entry is erased. Where a signature is split over two literals, the first has
// to end with a blank, or the two tags at the join would run together.
const MessageSignature kMessages[] = {
    {"protoAuthorizeReqV2", 10501, "str str str str u32 u32 u32 u32 u32 u8 u8 u32 u32 str str"},
    {"protoAuthorizeResp", 109001, "i32 u32 str str i32 str u32 u32"},
    {"NewLoginRequest", 10500, "str str str u32 u32 u32 u32 str u32 u32 u32 str"},
    {"LoginRespone", 110000,
     "str str u32 u32 str u32 str str u32 i64 u32 u32 u32 i64 u32 u32 u32 list<AreaInfo> list<FriendInfo> "
     "list<PkgInfo> list<RechargeInfo> str"},
    {"AccountRespone", 110011, "u32 u32 i64"},
    {"UserCurrencyRespone", 110084, "u32 u32 i64 u32 u32"},
    {"UpdateAcctInfoRequest", 10020, "u32 u32 str str"},
    {"UpdateAcctInfoRespone", 110020, "u32 u32"},
    {"GetPlayerPicRequest", 10021, "u32 str"},
    {"GetPlayerPicRespone", 110021, "u32 str"},
    {"GetNickIfUpdateRequest", 10027, "u32"},
    {"GetNickIfUpdateRespone", 110027, "u32"},
    {"protoQueryUserInfoRequest", 30103, "u32"},
    {"protoQueryUserInfoResponse", 230103, "u32 u32 str str str"},
    {"GiftShopLoginRequest", 10376, "u32"},
    {"GiftShopLoginResponse", 110376, "u32 str str"},
    {"LanguageVersionRequest", 10302, "u32 i32 i32 i32 i32 i32"},
    {"protoLanguageRequest", 10405, "u32 u32 u32"},
    {"protoLanguageRespone", 110405, "u32 str"},
    {"ClientHeartbeatRequest", 10098, "i64 i32 i32"},
    {"ClientHeartbeatRespone", 110098, "i64 i32 i32"},
    {"protoPauseHeartbeatRequest", 10312, "u32"},
    {"protoResumeHeartbeatRequest", 10313, "u32"},
    {"LogoutRequest", 10304, "u32"},
    {"CloseClientErrorRespone", 9999, "i32"},
    {"ErrorRespone", 190000, "i32"},
    {"IntoGameRequest", 10002, "u32 u32 i32"},
    {"FastIntoRoomRequest", 10024, "u32 u32"},
    {"IntoGameRespone", 110002, "i16 u32 list<GameUserData> u32 u32 u8 u32 u32"},
    {"OutGameRequest", 10003, "u32"},
    {"OutGameRespone", 110003, "u32"},
    {"SceneRespone", 110004, "u32 u32 list<FishData>"},
    {"SceneStateRespone", 110010, "u32 u32 u32"},
    {"ShootRequest", 10009, "u32 u32 i32 i32 i32"},
    {"ShootRespone", 110009, "u32 u32 i32 i32 i32"},
    {"HitFishRequest", 10005, "u32 u32 list<FishData> u32 list<FishData> u32 u32 i32"},
    {"HitFishRespone", 110005, "u32 u32 u32 list<FishHitData>"},
    {"PlayerJoinRespone", 110006, "u32 str u32 i64 i16 u32"},
    {"PlayerInfoChangeRespone", 110007, "u32 i16 u32 i64 u32"},
    {"ChangeGunRequest", 10008, "u32 i16"},
    {"ChangeSeatRequest", 10333, "u32 u32 u32 u8"},
    {"ChangeSeatRespone", 110333, "i32 u32 u32 u8"},
    {"protoUserTrackFishNotify", 10418, "u32 u32"},
    {"protoUserTrackFishNotifySync", 110418, "u32 u32"},
    {"protoUserTrackSkillEndNotify", 110419, "u32"},
    {"protoUserSkillDurationNotify", 110421, "u32 u32 u32 u32"},
    {"protoUserGainMoneyNotify", 110423, "u32 u32 u32"},
    {"protoResetFireTimeNotify", 10429, "u32"},
    {"protoDoubleRewardNotice", 120001, "i16 i32"},
    {"protoDoubleRewardReady", 120002, "i16 u32"},
    {"RoomListRequest", 10001, "u32 u32 u32"},
    {"RoomListRespone", 110001, "u32 list<RoomListData>"},
    {"NewMailListRequest", 10097, "u32"},
    {"NewMailListRespone", 110097, "list<NewMailInfo>"},
    {"NewMailNotify", 110094, "list<NewMailInfo>"},
    {"ReadNewMailRequest", 10095, "u32 u32"},
    {"ReadNewMailRespone", 110095, "u32 str i64 u32 u32 str u32 str"},
    {"ReceiveMailRewardRequest", 10096, "u32 u32"},
    {"ReceiveMailRewardRespone", 110096, "i32 i64 u32 u32 str"},
    {"UpdateSvrNoticeRequest", 10105, "u32 str"},
    {"UpdateSvrNoticeRespone", 110105, "list<NoticeData>"},
    {"UpdateSvrSwitchRequest", 10106, "u32 str u32"},
    {"UpdateSvrSwitchRespone", 110106, "list<SwitchData> str str"},
    {"SystemBroadcastRespone", 110029, "u32 str"},
    {"FishBroadcastRespone", 110300, "str u32 u32 u32"},
    {"RechargeResponeEx", 110366, "u32 u32 u32 u32 u32 u32 u32 u32 u32"},
    {"protoWealthRankRequest", 30050, "u32 u32"},
    {"protoWealthRankResponse", 230050, "i32 list<WealthRankInfo>"},
    {"protoPresentCondRequest", 30053, "u32"},
    {"protoPresentCondResponse", 230053, "u32 i64 u32 i64 u32 u32"},
    {"protoPresentCoinRequest", 30052, "u32 u32 str i64"},
    {"protoPresentCoinResponse", 230052, "i32 i64"},
    {"protoPresentRecordRequest", 30054, "u32 u32"},
    {"protoPresentRecordResponse", 230054, "u32 list<PresentRecordInfo>"},
    {"protoGetRedPointStatusRequest", 35100, "u32"},
    {"protoGetRedPointStatusResponse", 235100, "list<RedPointInfo>"},
    {"protoSetRedPointStatusRequest", 35101, "u32 u32 u32 u32 u32 str"},
    {"protoSetRedPointStatusResponse", 235101, "u32"},
    {"protoFishMatchResultRequestV2", 37014, "u32 u32"},
    {"protoFishMatchResultResponseV2", 237014, "u32 u32 u32 u64 u64 list<FISH_MATCH_V2> i64"},
    {"protoFishMatchInfoRequest", 37010, "u32 str"},
    {"protoFishMatchInfoResponse", 237010, "u32 str list<MATCH_FISH_INFO> u32 u32"},
    {"AccessBankCoinRequest", 10061, "u32 i64 u32 str"},
    {"AccessBankCoinRespone", 110061, "u32 i64 i64"},
    {"ModifyBankPassWdRequest", 10063, "u32 str str"},
    {"ModifyBankPassWdRespone", 110063, "u32"},
    {"Query3rdWealthRequest", 10330, "u32"},
    {"Query3rdWealthRespone", 110330, "i64 i64 i64 i32"},
    {"Draw3rdWealthRequest", 10331, "u32 i64 i64 i64"},
    {"Draw3rdWealthRespone", 110331, "i64 i64 i64 i64 i64 i64 i32 i32 str"},
    {"Deposit3rdWealthRequest", 10332, "u32 i64 i64 i64"},
    {"Deposit3rdWealthRespone", 110332, "i64 i64 i64 i64 i64 i64 i32 i32 str"},
    {"Query3rdItemReq", 10335, "u32"},
    {"Query3rdItemResp", 110335, "str"},
    {"Exchange3rdItemReq", 10336, "u32 u32 u32"},
    {"Exchange3rdItemResp", 110336, "i32 u32 i32 str"},
    {"protoCoinExchangeRecordReq", 10337, "u32 u32"},
    {"protoCoinExchangeRecordResp", 110337, "list<CoinExchangeRecord>"},
    {"protoSorvantiAuthorizeReq", 9003, "i64 str str u32 u32 str str str"},
    {"protoUseItemRequest", 30059, "u32 u32 u32 u32"},
    {"protoUseItemResponse", 230059, "i32 u32 u32"},
    {"protoEnterUserTableRequest", 10430, "u32 u32 u32 u16"},
    {"protoVipRoomListRequest", 0, "u32"},
    {"protoWealthRankRequestV2", 30112, "u32 u32"},
    {"protoWealthRankResponseV2", 230112, "i32 list<WealthRankInfo> list<WealthRankInfo>"},
    {"protoMoneyTreeInfoRequest", 35011, "u32"},
    {"protoMoneyTreeInfoResponse", 235011, "u32 i32 i32 u32"},
    {"protoShakeMoneyTreeRequest", 35012, "u32 u32"},
    {"protoShakeMoneyTreeResponse", 235012, "i32 i32"},
    {"protoMoneyTreeRuleRequest", 35013, "u32"},
    {"protoMoneyTreeRuleResponse", 235013, "i64 u32 u32 u32 u32 i32 str"},
    {"protoOpActiListRequest", 35020, "u32"},
    {"protoOpActiListResponse", 235020, "list<OpActivityInfo>"},
    {"protoOpActiDetialRequest", 35021, "u32 u32"},
    {"protoOpActiDetialResponse", 235021,
     "u32 u32 u32 u32 str str str u32 u32 str list<OperateActivityDataEx>"},
    {"protoOpActiDoRequest", 35022, "u32 u32 str"},
    {"protoOpActiDoResponse", 235022, "u32 u32 str"},
    {"protoOpActiNoticeRequest", 35023, "u32 u32"},
    {"protoOpActiNoticeResponse", 235023, "u32 list<str>"},
    {"protoOpActiDoHistoryRequest", 35024, "u32 u32 str"},
    {"protoOpActiDoHistoryResponse", 235024, "u32 str list<OperateActivityResult>"},
    {"protoOpActiRewardRequest", 35025, "u32 u32 str str"},
    {"protoOpActiRewardResponse", 235025, "u32 u32 str"},
    {"ChangeGunRespone", 110008, "i16"},
    {"HitFishMissRespone", 110030, "u32"},
    {"CompetBroadcastRespone", 110032, "str u32"},
    {"StopServerNotice", 110045, "u32 str u32"},
    {"protoItemBroadcastNotify", 110302, "list<ItemBroadcastInfo>"},
    {"protoHallNoticeNotify", 110430, "str"},
};

// A message signature only names the record in a list, as in list<FishData>, so a changed field
// inside a record is noticed here and not in the table above. MailInfo is listed although no
// message above carries it, because the test expects all generated records to be described.
const RecordSignature kRecords[] = {
    {"AreaInfo", "u32 str u32 str u32 str"},
    {"FriendInfo", "i32 u32 str i32 str"},
    {"PkgInfo", "u32 u32 u32"},
    {"RechargeInfo", "u32 u32 u32 u32"},
    {"GameUserData", "u32 str u32 i64 u32 u32"},
    {"FishData", "u32"},
    {"FishHitData", "u32 u32"},
    {"RoomListData", "u32 str u8 u32 u32 str u32 u32 u32 u32 str str u32 u32 u32 u32 u32 u32"},
    {"NewMailInfo", "u32 str str i32 str"},
    {"NoticeData", "u32 str str str"},
    {"SwitchData", "u32 u32"},
    {"WealthRankInfo", "u32 str str u64 u32 str"},
    {"PresentRecordInfo", "u32 str u32 i64"},
    {"RedPointInfo", "u32 u32 u32 u32 str"},
    {"FISH_MATCH_V2", "str i64 i64 i64 u32 u32"},
    {"MATCH_FISH_INFO", "u32 u32"},
    {"CoinExchangeRecord", "u32 i32 u32"},
    {"OpActivityInfo", "u32 u32 u32 str u32 u32 u32"},
    {"OperateActivityDataEx", "u32 u32 str u32 str str u32"},
    {"OperateActivityResult", "u32 u32 u32 str u32"},
    {"ItemBroadcastInfo", "str str str u32"},
    {"MailInfo", "u32 u32 u32 str str str i32 u32 str"},
};

// The tag of a generated field's C++ type; records are named by a second expansion of the table.
template <typename T>
struct Tag;
// Specializes Tag for one type. The primary template has no definition, so a field of a type
// without a tag stops the build instead of yielding a wrong signature.
#define FISH_TAG(type, text)                  \
  template <>                                 \
  struct Tag<type> {                          \
    static std::string Get() { return text; } \
  };
// Signed and unsigned types of the same width have separate tags, which tells i32 from u32
// although both take four bytes on the wire.
FISH_TAG(std::uint8_t, "u8")
FISH_TAG(std::int16_t, "i16")
FISH_TAG(std::uint16_t, "u16")
FISH_TAG(std::int32_t, "i32")
FISH_TAG(std::uint32_t, "u32")
FISH_TAG(std::int64_t, "i64")
FISH_TAG(std::uint64_t, "u64")
FISH_TAG(std::string, "str")
template <typename T>
struct Tag<std::vector<T>> {
  // Builds on the tag of the element: a vector of strings gives list<str>, a vector of FishData
  // gives list<FishData>. The record tags may follow further down because Tag<T> is looked up only
  // when a concrete list type is used.
  static std::string Get() { return "list<" + Tag<T>::Get() + ">"; }
};

// Gives each record its own name as tag. FISH_TAG is expanded while the table is being included,
// so it can be undefined only after that.
#define FISH_RECORD(name, ...) FISH_TAG(FS::name, #name)
// Messages are not nested in other structures and need no tag.
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
#undef FISH_TAG

// What the table really produced for one structure, in a form that can be compared with a
// hand-written line.
struct Generated {
  // Stays 0 for records, and equals 0 for the one message without an id.
  std::uint32_t id = 0;
  std::string fields;
  std::size_t presetFrameSize = 0;  // messages only: the packed size of a fresh structure
};

// Puts the blank before a tag and only if something is there already, so the result has no blank
// at either end: "u32", then "u32 i16".
void Append(std::string& fields, const std::string& tag) {
  if (!fields.empty()) fields += ' ';
  fields += tag;
}

// The field types as the generated structures declare them (decltype of each member, not the
// table's spelling), in declaration order, which is the order packing and parsing use.
#define FISH_SIG_FIELD(type, field) Append(g.fields, Tag<decltype(S::field)>::Get());

// Expands the table into one block per message and returns the entries keyed by structure name.
// FISH_SIG_FIELD refers to S and g, so these two names have to exist in the block under exactly
// these spellings.
std::map<std::string, Generated> GeneratedMessages() {
  std::map<std::string, Generated> out;
#define FISH_RECORD(name, ...)
// The direction and the enumerator name are not used; the id is taken from the structure's kId, so
// the value compared is the one packing uses.
#define FISH_MESSAGE(name, msgType, direction, ...) \
  {                                                 \
    using S = FS::name;                             \
    Generated g;                                    \
    g.id = S::kId;                                  \
    FISH_FOR_EACH(FISH_SIG_FIELD, __VA_ARGS__)      \
    g.presetFrameSize = S().packData().size();      \
    out[#name] = g;                                 \
  }
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
  return out;
}

// Same scheme as for messages, but a record has no id and is not packed by itself, so only the
// field list is filled in.
std::map<std::string, Generated> GeneratedRecords() {
  std::map<std::string, Generated> out;
#define FISH_RECORD(name, ...)                 \
  {                                            \
    using S = FS::name;                        \
    Generated g;                               \
    FISH_FOR_EACH(FISH_SIG_FIELD, __VA_ARGS__) \
    out[#name] = g;                            \
  }
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
  return out;
}
#undef FISH_SIG_FIELD

// The frame a fresh structure packs to: the header, then every field at its preset (numbers at
// their width, strings as their 2-byte count, lists as their 4-byte count).
std::size_t PresetFrameSize(const std::string& fields) {
  // Lists are missing here because their tags vary with the element; they are handled by prefix
  // below. The widths are stated independently of the packing code, which is what makes the size
  // comparison meaningful.
  static const std::map<std::string, std::size_t> kWidth = {{"u8", 1},  {"i16", 2}, {"u16", 2}, {"i32", 4},
                                                            {"u32", 4}, {"i64", 8}, {"u64", 8}, {"str", 2}};
  // Starts with the header: 4 bytes of length, 4 of id and 8 of check value. For "u32 i64 u32 str"
  // the total is 16 + 4 + 8 + 4 + 2 = 34.
  std::size_t size = 16;
  // Splitting at blanks is enough, since no tag contains one.
  std::istringstream in(fields);
  for (std::string tag; in >> tag;) {
    // A fresh list is empty, so only its count is packed, whatever the element type is.
    if (tag.starts_with("list<")) {
      size += 4;
    } else {
      auto it = kWidth.find(tag);
      // An EXPECT, because the fatal ASSERT macros need a function returning void. Execution goes
      // on after a failure, hence the second test before the iterator is used.
      EXPECT_NE(it, kWidth.end()) << "unknown tag " << tag;
      if (it != kWidth.end()) size += it->second;
    }
  }
  return size;
}

}  // namespace

// Compares in both directions: described messages have to be generated, and whatever is left in
// the map at the end was generated without being described.
TEST(WireSignature, EveryMessageHasTheFieldsAndIdOfItsDescription) {
  std::map<std::string, Generated> generated = GeneratedMessages();
  for (const MessageSignature& want : kMessages) {
    SCOPED_TRACE(want.name);
    auto it = generated.find(want.name);
    // Reports the missing structure and moves on, so that one run shows all the differences; going
    // on with this entry would dereference the end iterator.
    if (it == generated.end()) {
      ADD_FAILURE() << "not generated";
      continue;
    }
    // Catches a swapped pair of fields only if their types differ; two neighbouring u32 fields
    // look the same in a signature.
    EXPECT_EQ(it->second.fields, want.fields);
    EXPECT_EQ(it->second.id, want.id);
    // The signature shows what the members are declared as, the size what packData() really
    // writes. A field left out of packing, or written at another width, would change the size
    // although the declaration is right.
    EXPECT_EQ(it->second.presetFrameSize, PresetFrameSize(want.fields));
    // Takes the matched entry out, so that the loop at the end sees only undescribed ones.
    generated.erase(it);
  }
  // This is where a message newly added to the table fails until it gets its line in kMessages.
  for (const auto& [name, g] : generated) ADD_FAILURE() << name << " is generated but not described";
}

// Works like the message test, without id and size. Record sizes are not covered by the preset
// frames either, because the lists in those are empty.
TEST(WireSignature, EveryRecordHasTheFieldsOfItsDescription) {
  std::map<std::string, Generated> generated = GeneratedRecords();
  for (const RecordSignature& want : kRecords) {
    SCOPED_TRACE(want.name);
    auto it = generated.find(want.name);
    if (it == generated.end()) {
      ADD_FAILURE() << "not generated";
      continue;
    }
    EXPECT_EQ(it->second.fields, want.fields);
    generated.erase(it);
  }
  // A record left over here is missing from kRecords, even if no message uses it.
  for (const auto& [name, g] : generated) ADD_FAILURE() << name << " is generated but not described";
}
