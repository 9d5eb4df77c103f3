// The table from the shop's recharge ids to the store's product ids, read from
// "Json/ProductId/product_<client source>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/Singleton.h"

class ProductIdMgr : public ZvLib::Singleton<ProductIdMgr> {
 public:
  // Empties the table and reads the file of the client's source.
  static bool read();
  bool readAndroid();
  static std::string getProductId(std::string_view rechargeId);
  static std::string getProductId(std::int32_t rechargeId) { return getProductId(std::to_string(rechargeId)); }
  // The product id of a shop item (anything with a numeric `rechargeId`).
  template <typename Item>
    requires requires(const Item& i) { i.rechargeId + 0; }
  static std::string getProductId(const Item& item) {
    return getProductId(std::to_string(item.rechargeId));
  }

  std::size_t Count() const { return dict_.size(); }

 private:
  std::unordered_map<std::string, std::string> dict_;
  std::string productPath_ = "Json/ProductId";
};
