// The row classes of every configuration table ("Json/<class name>").
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/dict/DictBase.h"

namespace ZvDict {

// Each X gives the member name, the quoted column name and the column kind. ZVDICT_ROW and
// ZVDICT_ITEMDEFINE of a class must take the same list: lookups cast an ItemDefine value to an
// integer and use it as the index into Columns(), so lists in different order would read the wrong
// column. The kind decides how cells and query values are compared: Score is matched as text,
// BaseScore as an integer.
#define TDICTFISH_COLUMNS(X)                                                                      \
  X(FishTypeID, "FishTypeID", Int) X(Name, "Name", Text) X(NAME_KEY, "NAME_KEY", Int)           \
  X(Type, "Type", Int) X(Source, "Source", Int) X(Num, "Num", Int) X(Score, "Score", Text)       \
  X(DynScore, "DynScore", Int) X(Target, "Target", Text) X(Res, "Res", Text) X(Icon, "Icon", Text) \
  X(BaseScore, "BaseScore", Int) X(CycleType, "CycleType", Int) X(Cut, "Cut", Int)               \
  X(radius, "radius", Float) X(KILLBYBOMB, "KILLBYBOMB", Int) X(RealScore_0, "RealScore_0", Int) \
  X(RealScore_1, "RealScore_1", Int) X(Description, "Description", Text)

// One fish type.
class tDictFish : public tDictBase {
  ZVDICT_ROW(tDictFish, TDICTFISH_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTFISH_COLUMNS)
  // The fish type ids of Target; entries that are not unsigned numbers are left out.
  const std::vector<std::uint32_t>& targetIds() const { return targetIds_; }

 protected:
  // Rebuilds targetIds_ from Target while the row is being read. DictTable::Load hands rows out as
  // const, so the list no longer changes once callers can see it.
  void AfterRead(const RowContext& ctx) override;

 private:
  // Unsigned, like the id parameter of getConfigById. The row owns the list: a reference from
  // targetIds() is good only while some RowPtr keeps the row alive, because clearing the tables
  // drops the table's own pointer.
  std::vector<std::uint32_t> targetIds_;
};

#define TDICTFISHEX_COLUMNS(X)                                                                   \
  X(TypeID, "TypeID", Int) X(ScoreEffect, "ScoreEffect", Text) X(CoinEffect, "CoinEffect", Text) \
  X(Effect1, "Effect1", Text) X(ScoreSound, "ScoreSound", Text) X(CoinSound, "CoinSound", Text)  \
  X(Sound1, "Sound1", Text) X(Sound2, "Sound2", Text)

// The catch effects and sounds of one fish type.
class tDictFishEx : public tDictBase {
  // These rows form a table separate from tDictFish, so a fish type can have a row there and none
  // here. getConfigById then returns null, which the caller must handle.
  ZVDICT_ROW(tDictFishEx, TDICTFISHEX_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTFISHEX_COLUMNS)
};

#define TDICTGUN_COLUMNS(X)                                                                  \
  X(Gun_ID, "Gun_ID", Int) X(Gun_level, "Gun_level", Int) X(Gun_Res, "Gun_Res", Text)      \
  X(Bullet_Res, "Bullet_Res", Text) X(Net_Res, "Net_Res", Text) X(Net_Scale, "Net_Scale", Float) \
  X(Net_Range, "Net_Range", Int) X(Gun_Speed, "Gun_Speed", Int)

// One gun. Two gun rows are equal when their Gun_ID is.
class tDictGun : public tDictBase {
  ZVDICT_ROW(tDictGun, TDICTGUN_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTGUN_COLUMNS)
  // The gun id of the energy gun (the seat's gun kind Energy).
  static constexpr std::int32_t kEnergyGunId = 69;
  // The other columns are ignored: two rows with Gun_ID 3 and different Gun_level are equal, and
  // so are a row held across a reload and its new copy. Comparing two RowPtr does not come here;
  // that compares addresses.
  friend bool operator==(const tDictGun& a, const tDictGun& b) { return a.Gun_ID_ == b.Gun_ID_; }
};

// A control point of a fish path, in design world units.
struct PathPoint {
  // parsePoint fills the fields by position, so x, y and z must keep this order.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Compares the floats exactly, with no tolerance, so computed points that differ only by
  // rounding are unequal.
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// The number of points is also fixed in AfterRead, by its two arrays and its loop bound of 6. A
// seventh column added only here would be read as text but would not reach points().
#define TDICTPATH_COLUMNS(X)                                                                  \
  X(PathID, "PathID", Int) X(Point1, "Point1", Text) X(Point2, "Point2", Text)              \
  X(Point3, "Point3", Text) X(Point4, "Point4", Text) X(Point5, "Point5", Text) X(Point6, "Point6", Text)

// One fish path of up to six control points ("x;y" or "x;y;z").
class tDictPath : public tDictBase {
  ZVDICT_ROW(tDictPath, TDICTPATH_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTPATH_COLUMNS)
  // The points that are not empty, in column order; a point that does not read is left out
  // (with a warning).
  const std::vector<PathPoint>& points() const { return points_; }
  // Reads one point text; false when it is not two or three numbers separated by ";".
  static bool parsePoint(std::string_view text, PathPoint& out);

 protected:
  void AfterRead(const RowContext& ctx) override;

 private:
  // Holds zero to six points, so check the size before taking the first or last one.
  std::vector<PathPoint> points_;
};

#define TDICTSCENE_COLUMNS(X) X(SceneID, "SceneID", Int) X(TotalTime, "TotalTime", Int) X(BackgroundID, "BackgroundID", Text)

// One scripted fish scene.
class tDictScene : public tDictBase {
  ZVDICT_ROW(tDictScene, TDICTSCENE_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTSCENE_COLUMNS)
};

// SceneID repeats across the shoals of one scene, so fetch them with getConfigsById, which gives
// them in file order. getConfigById keeps one row per id, and the last one in the file wins.
#define TDICTSCENESHOAL_COLUMNS(X)                                                       \
  X(SceneID, "SceneID", Int) X(ShoalID, "ShoalID", Int) X(Delay, "Delay", Float)         \
  X(PerSpeed, "PerSpeed", Float) X(Formation, "Formation", Text)

// One shoal of a scene.
class tDictSceneShoal : public tDictBase {
  ZVDICT_ROW(tDictSceneShoal, TDICTSCENESHOAL_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTSCENESHOAL_COLUMNS)
  // The formation ids of Formation; empty when the text is empty or does not read.
  const std::vector<std::int32_t>& formationIds() const { return formationIds_; }

 protected:
  void AfterRead(const RowContext& ctx) override;

 private:
  // Signed, unlike the target ids of a fish. Passed as the unsigned id of getConfigsById, -1
  // becomes 4294967295 and finds no group, since negative Int keys are left out of the index.
  std::vector<std::int32_t> formationIds_;
};

// A formation of three fish is three rows with the same FormationID, so read it as a group. The
// group keeps file order; the lookups do not sort it by FormationIndex.
#define TDICTFORMATION_COLUMNS(X)                                                              \
  X(FormationID, "FormationID", Int) X(FormationIndex, "FormationIndex", Int) X(FishID, "FishID", Int) \
  X(PathID, "PathID", Int) X(Type, "Type", Int) X(Per, "Per", Float) X(Radius, "Radius", Float) \
  X(R_Velocity, "R_Velocity", Float) X(Angle, "Angle", Float) X(A_Velocity, "A_Velocity", Float)

// One fish of a formation.
class tDictFormation : public tDictBase {
  ZVDICT_ROW(tDictFormation, TDICTFORMATION_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTFORMATION_COLUMNS)
};

// The backslashes join this list into one line, so a line comment placed inside would swallow
// every column after it. SceneID is Text here but Int in tDictScene: as a query value, "3" is
// converted and finds scene 3, while text that is not an integer matches nothing and logs a
// warning.
#define TDICTROOM_COLUMNS(X)                                                                       \
  X(ROOM_ID, "ROOM_ID", Int) X(ROOM_NAME, "ROOM_NAME", Text) X(ROOM_NAME_KEY, "ROOM_NAME_KEY", Text) \
  X(ROOM_FLAG, "ROOM_FLAG", Int) X(GUN_LIST, "GUN_LIST", Text) X(GUN_MAXSCORE, "GUN_MAXSCORE", Int) \
  X(PUT_SCORE_MIN, "PUT_SCORE_MIN", Int) X(LEVEL, "LEVEL", Int) X(FACTOR, "FACTOR", Float)          \
  X(PUT_SCORE_REVISE, "PUT_SCORE_REVISE", Int) X(EXPLOIT_RATIO, "EXPLOIT_RATIO", Float)             \
  X(HORIZON_RATE, "HORIZON_RATE", Int) X(OPEN_TIMES, "OPEN_TIMES", Text)                            \
  X(OPEN_DURATION, "OPEN_DURATION", Int) X(OPEN_INTERVAL, "OPEN_INTERVAL", Int)                     \
  X(COIN_DOWN_THRESHOLD, "COIN_DOWN_THRESHOLD", Int) X(CHALLENGE_COUNT, "CHALLENGE_COUNT", Int)     \
  X(TAX_TYPEID, "TAX_TYPEID", Int) X(TAX_ITEM_0, "TAX_ITEM_0", Int) X(TAX_ITEM_1, "TAX_ITEM_1", Int) \
  X(STAYTIME_UP_THRESHOLD, "STAYTIME_UP_THRESHOLD", Int) X(BULLET_UP_THRESHOLD, "BULLET_UP_THRESHOLD", Int) \
  X(SceneID, "SceneID", Text) X(FIELD2, "FIELD2", Int) X(FIELD3, "FIELD3", Text)                    \
  X(FIELD3_KEY, "FIELD3_KEY", Text) X(ENABLE, "ENABLE", Int) X(NOTE, "NOTE", Text)                  \
  X(CELL_RATE, "CELL_RATE", Int) X(INTOROOM_UPLIMIT, "INTOROOM_UPLIMIT", Text)                      \
  X(BasicOnline, "BasicOnline", Text) X(TALENT, "TALENT", Text) X(SETTLE_INTERVAL, "SETTLE_INTERVAL", Int) \
  X(SIGNUP_DURATION, "SIGNUP_DURATION", Int) X(READY_DURATION, "READY_DURATION", Int)               \
  X(GAME_DURATION, "GAME_DURATION", Int) X(NUM_LIMIT, "NUM_LIMIT", Text)                            \
  X(OPEN_WEEK_DAY, "OPEN_WEEK_DAY", Text) X(OPEN_DATE, "OPEN_DATE", Text) X(icon, "icon", Text)     \
  X(limit_vip, "limit_vip", Int) X(limit_level, "limit_level", Int) X(priority, "priority", Int)    \
  X(down_coin_tax, "down_coin_tax", Int) X(max_coin, "max_coin", Int) X(remind_coin, "remind_coin", Int) \
  X(GAIN_COIN_PER_MONEY, "GAIN_COIN_PER_MONEY", Text) X(COST_COIN_PER_MONEY, "COST_COIN_PER_MONEY", Text)

// One game room.
class tdictroom : public tDictBase {
  // The class name is also the resource name, so its lower-case spelling has to match the resource
  // "Json/tdictroom".
  ZVDICT_ROW(tdictroom, TDICTROOM_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTROOM_COLUMNS)
  // The gun ids of GUN_LIST; empty when the text is empty or does not read.
  const std::vector<std::int32_t>& gunIds() const { return gunIds_; }

 protected:
  void AfterRead(const RowContext& ctx) override;

 private:
  // One bad part costs the whole list, unlike the target ids of a fish: "1;x;3" gives no gun ids
  // rather than 1 and 3.
  std::vector<std::int32_t> gunIds_;
};

// Shared by three classes with the same columns. Each still has its own resource and its own
// caches, because both depend on the row class.
#define TDICTAGREEMENT_COLUMNS(X) X(ID, "id", Int) X(Note, "note", Text)

// One page of the user agreement.
class tDictAgreement : public tDictBase {
  // None of the three agreement classes has a ZVDICT_ITEMDEFINE line, and getDictList does not
  // need one: it returns the pages in file order.
  ZVDICT_ROW(tDictAgreement, TDICTAGREEMENT_COLUMNS)
};

// One page of the privacy agreement.
class tDictAgreementSecret : public tDictBase {
  ZVDICT_ROW(tDictAgreementSecret, TDICTAGREEMENT_COLUMNS)
};

// One page of the exchange agreement.
class tDictExchangeAgreement : public tDictBase {
  ZVDICT_ROW(tDictExchangeAgreement, TDICTAGREEMENT_COLUMNS)
};

#define TDICTACTIVITY_COLUMNS(X)                                                        \
  X(ACT_KEY, "ACT_KEY", Int) X(ACT_TYPEID, "ACT_TYPEID", Int) X(ACT_VALUE, "ACT_VALUE", Int) \
  X(REWARD_ID, "REWARD_ID", Int) X(time, "time", Text)

// One activity row. Nothing enforces unique keys: if two rows share an ACT_KEY, getConfigById
// returns the later one, while getConfig by value returns the earlier.
class tDictActivity : public tDictBase {
  ZVDICT_ROW(tDictActivity, TDICTACTIVITY_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTACTIVITY_COLUMNS)
};

#define TDICTREWARD_COLUMNS(X)                                                              \
  X(REWARD_ID, "REWARD_ID", Int) X(ROOM_ID, "ROOM_ID", Int) X(RANKINGS, "RANKINGS", Text)  \
  X(ITEM_SETS, "ITEM_SETS", Text) X(TICKET_NUM, "TICKET_NUM", Int) X(COIN_NUM, "COIN_NUM", Int) \
  X(DIAMOND_NUM, "DIAMOND_NUM", Int) X(BILLPIECE, "BILLPIECE", Int)

// One reward row. REWARD_ID and ROOM_ID are separate columns, each indexed on its first lookup; to
// match both at once, pass them together in DictMultParams.
class tDictReward : public tDictBase {
  ZVDICT_ROW(tDictReward, TDICTREWARD_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTREWARD_COLUMNS)
};

#define TDICTTASK_COLUMNS(X)                                                                  \
  X(TASK_ID, "TASK_ID", Int) X(ROOM_IDS, "ROOM_IDS", Text) X(NAME, "NAME", Text) X(NOTE, "NOTE", Text) \
  X(STYLE, "STYLE", Int) X(PRE_TASKID, "PRE_TASKID", Int) X(TARGET_TYPE, "TARGET_TYPE", Int)    \
  X(TARGET_VALUE, "TARGET_VALUE", Text) X(TASK_TIME, "TASK_TIME", Int) X(REWARD, "REWARD", Text) \
  X(LIVENESS, "LIVENESS", Int) X(SOURCE_VALUE, "SOURCE_VALUE", Text) X(SOURCE_STATUS, "SOURCE_STATUS", Int)

// One task row. ROOM_IDS, TARGET_VALUE and REWARD stay raw text, as no AfterRead splits them. A
// lookup by value compares the whole cell, so 1 finds "1" but not "1;2".
class tDictTask : public tDictBase {
  ZVDICT_ROW(tDictTask, TDICTTASK_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTTASK_COLUMNS)
};

#define TDICTVIP_COLUMNS(X)                                                                         \
  X(VIP_ID, "VIP_ID", Int) X(VIP_LEVEL, "VIP_LEVEL", Int) X(VIP_EXP, "VIP_EXP", Int)                \
  X(VIP_EXP_Interval, "VIP_EXP_Interval", Int) X(VIP_REWARD, "VIP_REWARD", Text)                    \
  X(VIP_Fish_conversion, "VIP_Fish_conversion", Int) X(VIP_Conversion_lottery, "VIP_Conversion_lottery", Int) \
  X(VIP_Seven_reward, "VIP_Seven_reward", Int) X(vip_match_plus, "vip_match_plus", Int)             \
  X(vip_privileges, "vip_privileges", Int) X(VIP_permutation, "VIP_permutation", Int)               \
  X(VIP_Seven_describe, "VIP_Seven_describe", Int) X(VIP_SIGNIN_PLUS, "VIP_SIGNIN_PLUS", Int)       \
  X(VIP_OAR, "VIP_OAR", Int) X(VIP_OAR_TIMES, "VIP_OAR_TIMES", Int)                                 \
  X(VIP_Remittance_Times, "VIP_Remittance_Times", Int) X(present_coin_tax, "present_coin_tax", Int) \
  X(VIP_PresentLimitDaily, "VIP_PresentLimitDaily", Int)                                            \
  X(VIP_PresentLimitEveryTime, "VIP_PresentLimitEveryTime", Int)                                    \
  X(VIP_PresentLowerLimit, "VIP_PresentLowerLimit", Int)

// One VIP row. VIP_ID and VIP_LEVEL are both Int, so passing the wrong one to a lookup still
// compiles and may return another row.
class tDictVip : public tDictBase {
  ZVDICT_ROW(tDictVip, TDICTVIP_COLUMNS)
  ZVDICT_ITEMDEFINE(TDICTVIP_COLUMNS)
};

}  // namespace ZvDict

// Stands outside ZvDict because a std template cannot be specialized from within another
// namespace.
template <>
struct std::hash<ZvDict::tDictGun> {
  // Hashes just the Gun_ID, the one column operator== compares, so equal guns get equal hashes.
  // Change both together, or unordered containers will miss equal guns.
  std::size_t operator()(const ZvDict::tDictGun& g) const noexcept { return std::hash<std::int32_t>{}(g.Gun_ID()); }
};
