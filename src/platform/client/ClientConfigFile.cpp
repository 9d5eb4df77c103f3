/*
 * Gives the package address of the enciphered configuration and makes its content from a JSON
 * text, checking the text before the cipher runs. The short Encipher only supplies the key and
 * vector.
 */
#include "platform/client/ClientConfigFile.h"

#include <nlohmann/json.hpp>

#include "framework/GlobalTool.h"
#include "framework/ZvFormat.h"
#include "platform/client/AESHelper.h"

std::string ClientConfigFile::AssetUrl() {
  return ZvLib::FormatText("{0}{1}", GlobalTool::GetAssetPath(), std::string(kAssetName));
}

ClientConfigFile::Written ClientConfigFile::Encipher(std::string_view jsonText, std::string_view key,
                                                     std::string_view vector) {
  Written out;
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) {
    out.error = "the input is not valid JSON";
    return out;
  }
  if (!doc.is_object()) {
    out.error = std::string("the input is a JSON ") + doc.type_name() + ", not a JSON object";
    return out;
  }
  // The text is enciphered as given, not dumped again from doc, so its spacing and any repeated
  // members survive.
  out.text = AESHelper::AESEncrypt(jsonText, key, vector);
  if (out.text.empty()) {
    out.error = "the cipher failed";
    return out;
  }
  out.ok = true;
  return out;
}

ClientConfigFile::Written ClientConfigFile::Encipher(std::string_view jsonText) {
  return Encipher(jsonText, AESDefKeyVector::GetPasswd(), AESDefKeyVector::GetIV());
}
