// Where the enciphered client configuration lies in the package, and how one is written from
// a JSON text (the development tools write one with the ports they chose; the client only reads).
#pragma once

#include <string>
#include <string_view>

class ClientConfigFile {
 public:
  // The asset's name under the package's assets folder.
  static constexpr const char* kAssetName = "h1qy14nq287c5cwk422c6v";

  // "jar:file://" + the package + "!/assets/" + the asset's name.
  static std::string AssetUrl();

  struct Written {
    bool ok = false;
    std::string text;   // the file's content (Base64) when ok
    std::string error;  // why not, when not ok
  };
  // Enciphers a JSON text with the given key and vector texts. Only a JSON object is taken:
  // anything else is refused with the reason, so that a broken file is never produced.
  static Written Encipher(std::string_view jsonText, std::string_view key, std::string_view vector);
  // The same with this build's key and vector.
  static Written Encipher(std::string_view jsonText);
};
