// The atlas paths features use.
#pragma once

// Resource paths, written without a file extension, to pass to an atlas load; AtlasManager keys
// its kept atlases by this exact text, so constants with equal text share one kept atlas.
class AtlasPathDefine {
 public:
  static constexpr const char* CONST_COMMON2_PATH = "Atlas/Common/Common2";
  static constexpr const char* CONST_HEAD_ICON_PATY = "Atlas/AccountInfo/AccountInfo";
  static constexpr const char* CONST_VIP_PACKAGE_ICON_PATH = "Atlas/VipPackage/VipPackage";
  static constexpr const char* CONST_VIP_ROOM_PATH = "Atlas/VipRoom/VipRoom";
  static constexpr const char* CONST_SHOP_PATH = "Atlas/Shop/Shop";
  static constexpr const char* CONST_TORPEDO_PATH = "Atlas/Shop/Shop";
  static constexpr const char* CONST_GAME2_PATH = "Atlas/GameScene/Game2";
  static constexpr const char* CONST_GUN_PATH = "Atlas/GameScene/Gun";
};
