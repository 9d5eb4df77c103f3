// Packing and unpacking of zip archives for the resource update and its tools.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

// Unpacking of zip archives into a folder; entries whose names would leave the folder are
// skipped. The finish event is raised once per call.
class ZipUtility {
 public:
  using OnUnzipFinished = std::function<void(bool ok)>;
  struct UnZipEvents {
    std::function<void()> OnStart;
    OnUnzipFinished OnFinish;
  };
  static bool UnzipFile(const std::vector<std::uint8_t>& bytes, const std::string& outputPath,
                        const std::string& password, const UnZipEvents* events);
  static bool UnzipFile(const std::string& filePath, const std::string& outputPath,
                        const std::string& password, const UnZipEvents* events);
  // The archive read from `stream` to its end (an archive's directory sits at its end, so the
  // whole archive is read before anything is unpacked).
  static bool UnzipFile(std::istream& stream, const std::string& outputPath, const std::string& password,
                        const UnZipEvents* events);

  // Told about each entry while an archive is packed.
  class ZipCallback {
   public:
    virtual ~ZipCallback() = default;
    // False leaves the entry out (a folder with everything below it).
    virtual bool OnPreZip(const std::string& entry) { return true; }
    virtual void OnPostZip(const std::string& entry) {}
    virtual void OnFinished(bool ok) {}
  };
  // Packs files and folders (folders with everything below them, under their own name) into
  // one new archive at `outputPathName`, replacing any file there; entries are deflated at
  // level 6, encrypted with AES-256 when a password is given, and stamped with the current
  // time. False (and OnFinished(false)) when a path is neither file nor folder or an entry
  // cannot be written; no archive is left behind then.
  static bool Zip(const std::vector<std::string>& fileOrDirectoryArray, const std::string& outputPathName,
                  const std::string& password, ZipCallback* callback);

 private:
  // The steps of Zip: one file, or one folder and its contents, as entries below `parentEntry`
  // ("" or a folder entry ending in "/").
  static bool ZipFile(struct zip* archive, const std::string& filePath, const std::string& parentEntry,
                      const std::string& password, ZipCallback* callback);
  static bool ZipDirectory(struct zip* archive, const std::string& dirPath, const std::string& parentEntry,
                           const std::string& password, ZipCallback* callback);
};
