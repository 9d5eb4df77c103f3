// The front end of the CDN downloads: pictures into the toolkit's images, textures, texts,
// asset bundles, binary files and zip archives, each through a cached-file item of the HTTP
// client. While a cached picture is on its way, further cached requests for the same file
// wait here and start only once the first download succeeded; when it fails they are told
// of the failure through their own download callbacks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ManagerBase.h"
#include "resources/CdnHttpInterface.h"

namespace ZvLib {

class ICdnFileManager : public IManager {
 public:
  virtual bool DownImage(engine::ui::Image* image, const std::string& url, bool useCache, bool defaultImage,
                         OnDownCdnFile callBack) = 0;
  virtual bool DownRawImage(engine::ui::RawImage* image, const std::string& url, bool useCache) = 0;
  virtual bool DownTexture(const std::string& url, const std::string& filePath, OnDownCdnFile callBackFunc,
                           bool useCache) = 0;
  virtual bool DownTexture(const std::string& url, OnDownCdnFile callBackFunc, bool useCache) = 0;
  virtual bool DownTxtFile(const std::string& url, const std::string& filePath, OnDownCdnFile callBackFunc,
                           std::uint32_t timeOut) = 0;
  virtual bool DownAssetBundle(const std::string& url, const std::string& filePath, bool useCache,
                               OnDownCdnFile callBackFunc, std::uint32_t timeOut) = 0;
  virtual bool DownloadFile(const std::string& url, bool bUseCache, OnDownCdnFile callBackFunc,
                            std::uint32_t timeOut) = 0;
  virtual bool DownBinaryFile(const std::string& url, const std::string& saveFilePath, bool useCache,
                              OnDownCdnFile callBackFunc, OnHttpProgressCallback callProgress,
                              std::uint32_t timeOut) = 0;
  virtual bool DownZipFile(const std::string& url, const std::string& saveFilePath,
                           const std::string& unzipPath, OnDownCdnFile callBackFunc,
                           std::uint32_t timeOut) = 0;
};

class CdnFileManager : public ManagerBase<CdnFileManager, ICdnFileManager> {
 public:
  static constexpr const char* kName = "CdnFileManager";
  static constexpr float kPictureTimeOut = 30;
  // The placeholder an image shows while its picture downloads.
  static constexpr const char* kDefaultAtlas = "Atlas/Common/Transparent";
  static constexpr const char* kDefaultSprite = "Transparent";

  bool DownImage(engine::ui::Image* image, const std::string& url, bool useCache, bool defaultImage,
                 OnDownCdnFile callBack) override;
  bool DownRawImage(engine::ui::RawImage* image, const std::string& url, bool useCache) override;
  bool DownTexture(const std::string& url, const std::string& filePath, OnDownCdnFile callBackFunc,
                   bool useCache) override;
  bool DownTexture(const std::string& url, OnDownCdnFile callBackFunc, bool useCache) override;
  bool DownTxtFile(const std::string& url, const std::string& filePath, OnDownCdnFile callBackFunc,
                   std::uint32_t timeOut) override;
  bool DownAssetBundle(const std::string& url, const std::string& filePath, bool useCache,
                       OnDownCdnFile callBackFunc, std::uint32_t timeOut) override;
  bool DownloadFile(const std::string& url, bool bUseCache, OnDownCdnFile callBackFunc,
                    std::uint32_t timeOut) override;
  bool DownBinaryFile(const std::string& url, const std::string& saveFilePath, bool useCache,
                      OnDownCdnFile callBackFunc, OnHttpProgressCallback callProgress,
                      std::uint32_t timeOut) override;
  bool DownZipFile(const std::string& url, const std::string& saveFilePath, const std::string& unzipPath,
                   OnDownCdnFile callBackFunc, std::uint32_t timeOut) override;

  void Clear() override;
  void Release() override;

  // Number of files whose cached download is on its way (for tests).
  std::size_t PendingFileCount() const { return _samefileDict.size(); }

 private:
  bool InitDownPicture(const std::shared_ptr<IHttpFile>& item);
  bool checkSameDown(const std::string& fileName, const std::shared_ptr<IHttpFile>& item);
  void OnDownload(HttpResult result, const std::string& fileName);
  bool Queue(const CdnFileRequest& request, float timeOut);

  // Cache file name -> requests waiting for its download, in arrival order.
  std::map<std::string, std::vector<std::shared_ptr<IHttpFile>>> _samefileDict;
};

}  // namespace ZvLib
