/*
 * Gives a URL a cache path, then stores, shows or unpacks what arrives and reports the outcome.
 * SetUrl comes first: it derives the file name and may redirect the item to the cached copy, so
 * the cache flag has to be set before it. A response then reaches onRecvData, where the subclasses
 * read _webRequest in their own form; a failure reaches onFailed. Results leave through
 * _onCallback and _onFunc: text, binary and zip items use only the first for a response that
 * arrived, pictures use both. The saveData overloads write to wherever _filePath points at that
 * moment.
 */
#include "net/http/HttpFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/io/Paths.h"
#include "engine/io/Zip.h"
#include "framework/AsciiText.h"
#include "framework/Utility/PathTool.h"
#include "framework/ZvDebug.h"
#include "resources/AssetBundleUpdateManager.h"

namespace ZvLib {
namespace fs = std::filesystem;

namespace {

std::string Combine(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// UTF-8 to UTF-16 code units; a byte that starts no valid sequence becomes U+FFFD.
std::vector<char16_t> ToUtf16(std::string_view s) {
  std::vector<char16_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    auto cont = [&](size_t k) {
      return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    // A truncated sequence matches no branch and consumes one byte, so decoding resumes at the
    // next one. The 0xC2 floor shuts out overlong pairs such as C1 81, which would otherwise
    // decode to "A".
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(1)) {
      cp = ((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      cp = ((b0 & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      // Overlong forms and encoded surrogates become a single U+FFFD for all three bytes, because
      // len is already 3.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      cp = ((b0 & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      // Code points above the 16-bit range need a surrogate pair: U+1F600 leaves 0xF600, whose
      // high bits give D83D and whose low ten bits give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string Lower(std::string_view s) { return ToLowerAscii(s); }

}  // namespace

// ---- HttpFile ----

std::int32_t HttpFile::CacheHash(std::string_view url) {
  // Even-indexed units feed h1 and odd-indexed ones h2, in wrapping 32-bit arithmetic, and a zero
  // unit ends the hash. For "a", h1 becomes 177573 ^ 97 = 177604, h2 stays 5381, and the result is
  // 372029373. The signed result can be negative, so a cache file name may start with "-".
  const std::vector<char16_t> units = ToUtf16(url);
  std::uint32_t h1 = 5381, h2 = 5381;
  for (size_t i = 0; i < units.size(); i += 2) {
    if (units[i] == 0) break;
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::string HttpFile::GetCdnCachePath() {
  std::string path = FormatText("{0}/cdncache/", engine::Paths::PersistentDir());
  std::error_code ec;
  fs::create_directories(path, ec);
  return path;
}

std::string HttpFile::GetCacheFileNameWithoutExtension() const {
  if (_strUrl.empty()) return {};
  return std::to_string(CacheHash(_strUrl));
}

void HttpFile::SetUrl(const std::string& url) {
  _strUrl = url;
  // The name must be taken while _strUrl still holds the original URL, since the last line may
  // replace it with the local one. An empty URL gives an empty name and never counts as cached.
  _fileName = GetCacheFileNameWithoutExtension();
  _filePath = Combine(GetCdnCachePath(), _fileName);
  _bHaveCache = !_fileName.empty() && PathTool::FileExists(_filePath);
  if (_bUseCache && _bHaveCache) _strUrl = "file:///" + _filePath;
}

void HttpFile::onRecvData() { InvokeCallback(_onFunc, HttpResult::Succ, _fileName); }

void HttpFile::onFailed(HttpResult result, const std::string&) {
  // The download callback runs before _onFunc, the same order a picture uses on success.
  CallBack(result);
  InvokeCallback(_onFunc, result, _fileName);
}

void HttpFile::CallBack(HttpResult result) {
  if (_onCallback) InvokeCallback(_onCallback, result, static_cast<IHttpFile&>(*this));
}

bool HttpFile::saveFile(const std::string& path, bool bOverride) {
  _filePath = path;
  std::error_code ec;
  if (bOverride && PathTool::FileExists(path)) fs::remove(path, ec);
  return saveData(_saveData);
}

void HttpFile::CreateDir() const {
  size_t sep = _filePath.find_last_of('/');
  if (sep == std::string::npos || sep == 0) return;
  // This overload throws on failure; the saveData overloads call it inside their try, so the error
  // is logged and they return false.
  fs::create_directories(_filePath.substr(0, sep));
}

bool HttpFile::saveData(const std::vector<std::uint8_t>& data) {
  // Empty data counts as success and touches no file. A picture of unknown type relies on this, as
  // its _saveData is never filled by an encoder.
  if (data.empty()) return true;
  try {
    CreateDir();
    ZvDebug::Info(_filePath);
    std::ofstream out(_filePath, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + _filePath);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + _filePath);
    return true;
  } catch (const std::exception& e) {
    ZvDebug::Error(e.what());
    return false;
  }
}

// Unlike the byte overload, this one writes a file even for empty text.
bool HttpFile::saveData(const std::string& data) {
  try {
    CreateDir();
    std::ofstream out(_filePath, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + _filePath);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + _filePath);
    return true;
  } catch (const std::exception& e) {
    ZvDebug::Error(e.what());
    return false;
  }
}

// ---- HttpPicture ----

void HttpPicture::SetUrl(const std::string& url) {
  HttpFile::SetUrl(url);
  // The type comes from the argument, not from _strUrl, which may by now be a cache path without
  // an extension. The match is anywhere in the text, so "a.PNG?v=2" is Png; with neither extension
  // the earlier type stays.
  const std::string lower = Lower(url);
  if (lower.find(".jpg") != std::string::npos)
    _picType = PictureType::Jpg;
  else if (lower.find(".png") != std::string::npos)
    _picType = PictureType::Png;
}

void HttpPicture::onRecvData() {
  std::shared_ptr<const engine::Picture> picture = _webRequest->picture();
  if (!picture) {
    CallBack(HttpResult::Error);
    InvokeCallback(_onFunc, HttpResult::Error, _fileName);
    return;
  }
  // A picture that came from the cache is not encoded again, which would cost time and, for JPEG,
  // quality.
  if (_bUseCache && !_bHaveCache) {
    // The cache holds a re-encoding of the decoded picture; a picture of unknown type is
    // never cached.
    if (_picType == PictureType::Png)
      _saveData = picture->EncodePng();
    else if (_picType == PictureType::Jpg)
      _saveData = picture->EncodeJpg();
    saveData(_saveData);
  }
  if (engine::ui::RawImage* raw = rawImageObj.get()) {
    auto texture = std::make_shared<engine::Texture>();
    texture->path = _strUrl;
    texture->width = picture->width;
    texture->height = picture->height;
    texture->picture = picture;
    raw->SetTexture(std::move(texture));
    raw->gameObject()->SetActive(true);
  }
  if (engine::ui::Image* image = imageObj.get()) {
    // A sprite over the whole picture, keeping the pivot of the sprite shown before.
    const engine::Vector2 pivot = image->sprite() ? image->sprite()->pivot : engine::Vector2{0.5f, 0.5f};
    image->gameObject()->SetActive(true);
    auto sprite = engine::Sprite::FromPicture(picture, pivot, _fileName);
    image->SetSprite(std::move(sprite));
  }
  CallBack(HttpResult::Succ);
  InvokeCallback(_onFunc, HttpResult::Succ, _fileName);
}

// ---- HttpTxt ----

void HttpTxt::onRecvData() {
  std::string text = _webRequest->text();
  if (text.empty()) {
    CallBack(HttpResult::Error);
    return;
  }
  _strContent = std::move(text);
  // Without override a file already at the path is left as it is and counts as saved, so text read
  // from the cache is not written back.
  saveFile(_filePath, false);
  CallBack(HttpResult::Succ);
}

bool HttpTxt::saveFile(const std::string& path, bool bOverride) {
  if (PathTool::FileExists(path) && !bOverride) return true;
  _filePath = path;
  return saveData(_strContent);
}

// ---- HttpBinary ----

HttpBinary::HttpBinary(const std::string& url, bool bUseCache) {
  // The flag goes in first because SetUrl acts on it. Called from a constructor, SetUrl resolves
  // to the HttpFile version, whatever a derived class overrides.
  _bUseCache = bUseCache;
  SetUrl(url);
}

void HttpBinary::onRecvData() {
  const auto& bytes = _webRequest->bytes();
  if (bytes.empty()) {
    CallBack(HttpResult::Error);
    return;
  }
  _saveData = bytes;
  // The bytes in memory decide the outcome: a failed write is logged by saveData, and success is
  // still reported.
  if (!_filePath.empty()) saveData(_saveData);
  CallBack(HttpResult::Succ);
}

// ---- HttpAssetBudle ----

std::shared_ptr<engine::AssetBundle> HttpAssetBudle::assetBundle() {
  // _saveData outlives Release, so a read after it builds a new bundle from the same bytes. A
  // failed load is not remembered and is tried again on the next read.
  if (!_assetBundle && !_saveData.empty()) _assetBundle = engine::AssetBundle::LoadFromMemory(_saveData);
  return _assetBundle;
}

void HttpAssetBudle::Release() {
  if (!_assetBundle) return;
  _assetBundle->Unload();
  _assetBundle.reset();
}

// ---- HttpZip ----

HttpZip::HttpZip(const std::string& url, bool bUseCache) {
  _bUseCache = bUseCache;
  SetUrl(url);
}

void HttpZip::onRecvData() {
  // Every way out reports to the download callback: a caller must never wait for an
  // archive that was not unpacked.
  if (outputPath.empty()) {
    CallBack(HttpResult::Error);
    return;
  }
  std::error_code ec;
  fs::create_directories(outputPath, ec);
  // The folder is tested itself because create_directories also returns false when it already
  // exists. outputPath must be set before the response arrives.
  if (!fs::is_directory(outputPath, ec)) {
    CallBack(HttpResult::Error);
    return;
  }
  const auto& bytes = _webRequest->bytes();
  if (bytes.empty()) {
    CallBack(HttpResult::Error);
    return;
  }
  // The archive stays in memory only; this method does not write it to the cache path.
  _saveData = bytes;
  const bool unpacked = UnzipFile(_saveData, outputPath, {});
  CallBack(unpacked ? HttpResult::Succ : HttpResult::Error);
}

bool HttpZip::UnzipFile(const std::vector<std::uint8_t>& fileBytes, const std::string& outputPath,
                        const std::string& password) {
  // One unpacking procedure serves the downloads and the resource update.
  return ZipUtility::UnzipFile(fileBytes, outputPath, password, nullptr);
}

}  // namespace ZvLib
