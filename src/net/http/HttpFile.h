// Cached file downloads: an HTTP item whose download is kept in "{persistent}/cdncache/",
// under a file named by a fixed 32-bit hash of its URL. With caching on and the file there,
// the item reads the cached copy through a "file:///" URL instead of the network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Picture.h"
#include "engine/ui/Graphic.h"
#include "net/http/HttpItem.h"
#include "resources/AssetBundle.h"

namespace ZvLib {

class HttpFile : public HttpItem, public IHttpFile {
 public:
  HttpFile() = default;

  void SetUrl(const std::string& url) override;
  using HttpItem::init;
  void onRecvData() override;
  void onFailed(HttpResult result, const std::string& text) override;
  bool saveFile(const std::string& path, bool bOverride) override;

  bool saveData(const std::vector<std::uint8_t>& data);
  bool saveData(const std::string& data);
  // Tells the download callback how the download ended.
  void CallBack(HttpResult result) override;
  void CreateDir() const;
  std::string GetCacheFileNameWithoutExtension() const;
  // The cache folder, "{persistent}/cdncache/", created when missing.
  static std::string GetCdnCachePath();
  // The cache hash of a URL: the pairwise 33-times hash of its UTF-16 code units. It must
  // never change: files cached by earlier runs are found by it.
  static std::int32_t CacheHash(std::string_view url);

  // IHttpFile
  const std::string& strUrl() const override { return _strUrl; }
  const std::string& strContent() const override { return _strContent; }
  void setStrContent(std::string text) { _strContent = std::move(text); }
  const std::string& fileName() const override { return _fileName; }
  const std::string& filePath() const override { return _filePath; }
  void setFilePath(std::string path) override { _filePath = std::move(path); }
  const std::vector<std::uint8_t>& SaveData() const override { return _saveData; }
  void setSaveData(std::vector<std::uint8_t> data) { _saveData = std::move(data); }
  bool UseCache() const override { return _bUseCache; }
  void setUseCache(bool on) { _bUseCache = on; }
  bool HaveCache() const override { return _bHaveCache; }
  const OnDownCdnFile& onCallback() const { return _onCallback; }
  void setOnCallback(OnDownCdnFile cb) { _onCallback = std::move(cb); }

 protected:
  std::string _strContent;
  std::string _fileName;
  std::string _filePath;
  OnDownCdnFile _onCallback;
  std::vector<std::uint8_t> _saveData;
  bool _bUseCache = true;
  bool _bHaveCache = false;
};

class HttpPicture : public HttpFile {
 public:
  enum class PictureType : std::int32_t { Unknown = 0, Png = 1, Jpg = 2 };

  void SetUrl(const std::string& url) override;
  void onRecvData() override;

  PictureType picType() const { return _picType; }
  engine::Ref<engine::ui::Image> imageObj;
  engine::Ref<engine::ui::RawImage> rawImageObj;

 private:
  PictureType _picType = PictureType::Unknown;
};

class HttpTxt : public HttpFile {
 public:
  void onRecvData() override;
  bool saveFile(const std::string& path, bool bOverride) override;
};

class HttpBinary : public HttpFile {
 public:
  HttpBinary() = default;
  HttpBinary(const std::string& url, bool bUseCache);
  void onRecvData() override;
};

// A downloaded asset bundle: it arrives and saves like a binary download, and the bundle is
// made from the bytes on its first read. Its user releases it.
class HttpAssetBudle : public HttpBinary {
 public:
  using HttpBinary::HttpBinary;
  // The bundle made from the downloaded bytes (on first read only); null while there are no
  // bytes or when they are no bundle.
  std::shared_ptr<engine::AssetBundle> assetBundle();
  // Unloads the held bundle (what was already taken from it stays) and forgets it.
  void Release();

 private:
  std::shared_ptr<engine::AssetBundle> _assetBundle;
};

class HttpZip : public HttpBinary {
 public:
  HttpZip() = default;
  HttpZip(const std::string& url, bool bUseCache);
  void onRecvData() override;

  // Unpacks an archive into `outputPath`; false on missing bytes or path, an unreadable
  // archive, or an entry that cannot be read or written (the rest is then not unpacked).
  // Entries whose names would leave the folder are skipped; folder entries are created.
  static bool UnzipFile(const std::vector<std::uint8_t>& fileBytes, const std::string& outputPath,
                        const std::string& password);

  std::string outputPath;
};

}  // namespace ZvLib
