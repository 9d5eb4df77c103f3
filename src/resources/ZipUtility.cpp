/*
 * Unpacks archives into a folder and packs files and folders into an archive. The path and stream
 * forms of UnzipFile end in the one that takes bytes, so the whole archive is held in memory. Zip
 * opens the output and lets ZipFile and ZipDirectory register entries recursively, while the file
 * contents are read when the archive is closed. Both directions stop at the first error and report
 * the end once. A failed unpacking leaves the files written so far, whereas packing that fails
 * after the archive was opened removes its output.
 */
#include "resources/ZipUtility.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>

#include <zip.h>

#include "engine/io/Zip.h"
#include "framework/ZvDebug.h"

namespace fs = std::filesystem;

bool ZipUtility::UnzipFile(const std::vector<std::uint8_t>& bytes, const std::string& outputPath,
                           const std::string& password, const UnZipEvents* events) {
  // Each return below goes through here, so OnFinish runs once per call. It can come without
  // OnStart, which waits until the archive has been opened.
  auto finish = [&](bool ok) {
    if (events && events->OnFinish) events->OnFinish(ok);
    return ok;
  };
  if (bytes.empty() || outputPath.empty()) return finish(false);
  auto reader = engine::ZipReader::Open(bytes, password);
  if (!reader) {
    ZvLib::ZvDebug::Error("[ZipUtility.UnzipFile]: not a readable archive");
    return finish(false);
  }
  if (events && events->OnStart) events->OnStart();
  std::error_code ec;
  fs::create_directories(outputPath, ec);
  const fs::path root = fs::path(outputPath).lexically_normal();
  for (std::size_t i = 0; i < reader->EntryCount(); ++i) {
    auto entry = reader->EntryAt(i);
    if (!entry) {
      ZvLib::ZvDebug::Error("[ZipUtility.UnzipFile]: damaged archive directory");
      return finish(false);
    }
    if (entry->name.empty()) continue;
    // The target is compared with the root after both are normalized. With root "out", the entry
    // "a/../../x" becomes "x", which is "../x" relative to the root, and is skipped. The relative
    // path is empty when none exists, as for an absolute entry under a relative root. A skipped
    // entry does not make the unpacking fail.
    const fs::path target = (root / entry->name).lexically_normal();
    const fs::path rel = target.lexically_relative(root);
    if (!engine::IsSafeEntryName(entry->name) || rel.empty() || *rel.begin() == "..") {
      ZvLib::ZvDebug::Warn("[ZipUtility.UnzipFile]: entry outside the folder skipped: " + entry->name);
      continue;
    }
    // The create_directories calls in here throw on failure, as do the checks below, so one
    // handler logs the cause and ends the unpacking.
    try {
      if (entry->isDirectory) {
        fs::create_directories(target);
        continue;
      }
      fs::create_directories(target.parent_path());
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot create " + target.string());
      std::string error;
      const bool ok = reader->ReadEntry(
          i, 64 * 1024,
          [&](std::span<const std::uint8_t> chunk) {
            // Returning the stream's state tells ReadEntry about a failed write, such as on a full
            // disk.
            out.write(reinterpret_cast<const char*>(chunk.data()),
                      static_cast<std::streamsize>(chunk.size()));
            return static_cast<bool>(out);
          },
          error);
      if (!ok) throw std::runtime_error(entry->name + ": " + error);
    } catch (const std::exception& e) {
      ZvLib::ZvDebug::Error(std::string("[ZipUtility.UnzipFile]: ") + e.what());
      return finish(false);
    }
  }
  return finish(true);
}

bool ZipUtility::UnzipFile(const std::string& filePath, const std::string& outputPath,
                           const std::string& password, const UnZipEvents* events) {
  std::ifstream in;
  // An empty path leaves the stream unopened but not failed, so it passes the next test, reads as
  // no bytes and is refused as an empty archive.
  if (!filePath.empty()) in.open(filePath, std::ios::binary);
  if (!in) {
    if (events && events->OnFinish) events->OnFinish(false);
    return false;
  }
  return UnzipFile(in, outputPath, password, events);
}

bool ZipUtility::UnzipFile(std::istream& stream, const std::string& outputPath, const std::string& password,
                           const UnZipEvents* events) {
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  // Empty bytes make the next overload report failure, so a stream marked bad is not unpacked.
  if (stream.bad()) bytes.clear();
  return UnzipFile(bytes, outputPath, password, events);
}

namespace {

// Sets what every packed entry shares: the time stamp, the compression and the password.
bool StampEntry(zip_t* archive, zip_int64_t index, bool compress, const std::string& password) {
  if (zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), std::time(nullptr), 0) != 0) return false;
  // Folder entries pass compress as false and get only the time, having no data to deflate or
  // encrypt. For files, 6 is the deflate level, and an empty password leaves them unencrypted.
  if (compress && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0)
    return false;
  if (compress && !password.empty() &&
      zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password.c_str()) !=
          0)
    return false;
  return true;
}

}  // namespace

bool ZipUtility::Zip(const std::vector<std::string>& fileOrDirectoryArray, const std::string& outputPathName,
                     const std::string& password, ZipCallback* callback) {
  auto finish = [&](bool ok) {
    if (callback) callback->OnFinished(ok);
    return ok;
  };
  if (outputPathName.empty()) return finish(false);
  int error = 0;
  // ZIP_TRUNCATE drops the contents of an archive already at that path, so entries are not added
  // to an old one.
  zip_t* archive = zip_open(outputPathName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    ZvLib::ZvDebug::Error(std::string("[ZipUtility.Zip]: ") + zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return finish(false);
  }
  bool ok = true;
  for (const auto& path : fileOrDirectoryArray) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
      ok = ZipDirectory(archive, path, "", password, callback);
    else if (fs::is_regular_file(path, ec))
      ok = ZipFile(archive, path, "", password, callback);
    else {
      ZvLib::ZvDebug::Error("[ZipUtility.Zip]: neither file nor folder: " + path);
      ok = false;
    }
    if (!ok) break;
  }
  // The file sources are read while the archive is written, so a file that became unreadable
  // shows up here.
  if (ok && zip_close(archive) != 0) {
    ZvLib::ZvDebug::Error(std::string("[ZipUtility.Zip]: ") + zip_strerror(archive));
    ok = false;
  }
  if (!ok) {
    // A zip_close that fails leaves the archive open, so it must be discarded here too. After a
    // successful close the handle is already freed and must not be touched.
    zip_discard(archive);
    std::error_code ec;
    fs::remove(outputPathName, ec);
  }
  return finish(ok);
}

bool ZipUtility::ZipFile(zip_t* archive, const std::string& filePath, const std::string& parentEntry,
                         const std::string& password, ZipCallback* callback) {
  const std::string entry = parentEntry + fs::path(filePath).filename().generic_string();
  // A false from OnPreZip skips the file and still counts as success, so packing goes on, but
  // without OnPostZip.
  if (callback && !callback->OnPreZip(entry)) return true;
  // Offset 0 and length -1 stand for the whole file.
  zip_source_t* source = zip_source_file(archive, filePath.c_str(), 0, -1);
  zip_int64_t index = -1;
  if (source) {
    // A later file with the same entry name replaces the earlier one: "x/a.txt" and "y/a.txt" both
    // become "a.txt", and the second wins.
    index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // The archive owns the source once the add succeeds; only after a failed add is it still ours
    // to free.
    if (index < 0) zip_source_free(source);
  }
  if (index < 0 || !StampEntry(archive, index, true, password)) {
    ZvLib::ZvDebug::Error("[ZipUtility.ZipFile]: " + entry + ": " + zip_strerror(archive));
    return false;
  }
  if (callback) callback->OnPostZip(entry);
  return true;
}

bool ZipUtility::ZipDirectory(zip_t* archive, const std::string& dirPath, const std::string& parentEntry,
                              const std::string& password, ZipCallback* callback) {
  fs::path dir(dirPath);
  // "a/b/" names the folder b just like "a/b".
  if (!dir.has_filename()) dir = dir.parent_path();
  // The trailing slash marks a folder and serves as the prefix of its children: "res/ui" at the
  // top level becomes "ui/", and its icon.png "ui/icon.png".
  const std::string entry = parentEntry + dir.filename().generic_string() + "/";
  // Refusing a folder leaves out everything below it as well.
  if (callback && !callback->OnPreZip(entry)) return true;
  // Without an overwrite flag, a folder name already in the archive is an error, so two top-level
  // folders of the same name make the packing fail.
  const zip_int64_t index = zip_dir_add(archive, entry.c_str(), ZIP_FL_ENC_UTF_8);
  if (index < 0 || !StampEntry(archive, index, false, password)) {
    ZvLib::ZvDebug::Error("[ZipUtility.ZipDirectory]: " + entry + ": " + zip_strerror(archive));
    return false;
  }
  std::vector<fs::directory_entry> children;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) children.push_back(*it);
  if (ec) {
    ZvLib::ZvDebug::Error("[ZipUtility.ZipDirectory]: " + dir.string() + ": " + ec.message());
    return false;
  }
  // Directory iteration has no fixed order; sorting by name gives the entries a repeatable one.
  std::sort(children.begin(), children.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& child : children) {
    // Linked folders are not followed, so a link back up the tree cannot loop.
    const bool isDir = fs::is_directory(child.symlink_status(ec));
    // Stays true for a child that is neither branch's kind, such as a link to a folder, which is
    // left out without an error. A link to a regular file is packed, since that check follows
    // links.
    bool ok = true;
    if (isDir)
      ok = ZipDirectory(archive, child.path().string(), entry, password, callback);
    else if (fs::is_regular_file(child.path(), ec))
      ok = ZipFile(archive, child.path().string(), entry, password, callback);
    if (!ok) return false;
  }
  // Runs after the whole subtree, so a folder's OnPostZip follows those of its children.
  if (callback) callback->OnPostZip(entry);
  return true;
}
