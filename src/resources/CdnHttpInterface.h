// The HTTP client as the CDN file cache (and every library below net) sees it. The resources
// library comes before net in the link order, so the cache reaches the HTTP client and its
// cached-file items only through these interfaces; net's HttpClientManager implements
// ICdnHttpClient and registers itself at start-up (and on first use).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

namespace ZvLib {

enum class HttpResult : std::int32_t { Unkown = 0, Succ = 1, Failed = 2, TimeOut = 3, Error = 4 };

// Completion of an item. A plain request gets the response text on Succ and the failure text
// otherwise; a cached-file item (all that crosses this interface) gets its cache file name, on
// success and on failure alike.
using onHttpCallback = std::function<void(HttpResult result, const std::string& text)>;
// The transfer progress, 0 to 1.
using OnHttpProgressCallback = std::function<void(float progress)>;

// A cached-file download (an HttpFile of net) as seen from below net. Items live in shared
// ownership (the client makes them with make_shared), so a completion can hand its item on.
class IHttpFile : public std::enable_shared_from_this<IHttpFile> {
 public:
  virtual ~IHttpFile() = default;
  virtual const std::string& strUrl() const = 0;
  virtual const std::string& strContent() const = 0;
  virtual const std::string& fileName() const = 0;
  virtual const std::string& filePath() const = 0;
  virtual void setFilePath(std::string path) = 0;
  virtual const std::vector<std::uint8_t>& SaveData() const = 0;
  virtual bool UseCache() const = 0;
  virtual bool HaveCache() const = 0;
  virtual bool saveFile(const std::string& path, bool bOverride) = 0;
  // Tells the item's download callback how its download ended.
  virtual void CallBack(HttpResult result) = 0;
};

// The download callback: the item that ended.
using OnDownCdnFile = std::function<void(HttpResult result, IHttpFile& file)>;

enum class CdnFileKind { Picture, Txt, Binary, AssetBundle, Zip };

// What a CDN entry point sets on a new item, in the order the item needs them: the cache flag
// before the URL (so that a cached copy is found), the save path after it.
struct CdnFileRequest {
  CdnFileKind kind = CdnFileKind::Picture;
  bool setUseCache = false;  // false: the item keeps its default cache flag (on)
  bool useCache = true;
  std::string url;
  std::string filePath;                  // set after the URL when not empty
  bool saveFileBeforeDownload = false;   // with filePath: saveFile(filePath, false) instead of a plain set
  std::string outputPath;                // zip items: where the archive is unpacked
  engine::Ref<engine::ui::Image> image;  // pictures: shown here as a sprite
  engine::Ref<engine::ui::RawImage> rawImage;  // pictures: shown here as a texture
  OnDownCdnFile onCallback;
  OnHttpProgressCallback onProgress;
};

class ICdnHttpClient {
 public:
  virtual ~ICdnHttpClient() = default;
  // A new cached-file item set up from the request (not queued yet).
  virtual std::shared_ptr<IHttpFile> MakeFile(const CdnFileRequest& request) = 0;
  // Queues an item made by MakeFile: 0 when queued, -1 when refused.
  virtual int reqHttpGet(const std::shared_ptr<IHttpFile>& item, float timeOut, onHttpCallback func) = 0;
};

// The registered client: set by net at start-up. A factory lets the cache create the client
// on first use when nothing has registered it yet.
class CdnHttp {
 public:
  static void Register(ICdnHttpClient* client);
  static void RegisterFactory(ICdnHttpClient* (*factory)());
  static ICdnHttpClient* Client();
};

}  // namespace ZvLib
