/*
 * Fills one shared table from a JSON list and answers product id lookups from it. Reading empties
 * the table first, then stores row after row, so lookups find nothing until a read has run.
 * Numeric ids are turned into decimal text by the overloads, so every lookup goes through the same
 * text key.
 */
#include "data/ProductIdMgr.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "config/ClientInfo.h"
#include "engine/core/Console.h"
#include "framework/JsonExtension.h"
#include "framework/ZvDebug.h"
#include "resources/ResourceManager.h"

bool ProductIdMgr::read() {
  Instance()->dict_.clear();
  return Instance()->readAndroid();
}

bool ProductIdMgr::readAndroid() {
  std::string path = productPath_ + "/product_" + std::to_string(ZvLib::ClientInfo::Instance()->source());
  std::optional<std::string> text = ZvLib::LoadTextResource(path);
  if (!text) return false;
  // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || text->empty()) {
    ZvLib::ZvDebug::Error("product ids " + path + ": the text is not JSON");
    return true;
  }
  if (!doc.is_array()) {
    engine::Console::Error("product ids " + path + ": not a list of rows");
    return false;
  }
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& row = doc[i];
    if (!row.is_object() || !row.contains("VipRecharge_ID") || !row.contains("item")) {
      engine::Console::Error("product ids " + path + " row " + std::to_string(i + 1) +
                             ": needs VipRecharge_ID and item");
      return false;
    }
    // A recharge id listed twice keeps the item of its later row.
    dict_[JsonExtension::TextForm(row["VipRecharge_ID"])] = JsonExtension::TextForm(row["item"]);
  }
  return true;
}

std::string ProductIdMgr::getProductId(std::string_view rechargeId) {
  auto& dict = Instance()->dict_;
  auto it = dict.find(std::string(rechargeId));
  return it == dict.end() ? std::string() : it->second;
}
