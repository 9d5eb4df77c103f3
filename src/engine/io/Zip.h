// Reading zip archives from memory (libzip). Names inside an archive are untrusted: the
// unpacker never writes outside its output folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ZipReader {
 public:
  struct Entry {
    std::string name;
    bool isDirectory = false;  // the name ends in "/"
  };

  // Opens an archive held in memory; the bytes are copied. Empty when they are no archive.
  static std::unique_ptr<ZipReader> Open(std::span<const std::uint8_t> bytes,
                                         const std::string& password = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  std::size_t EntryCount() const;
  std::optional<Entry> EntryAt(std::size_t index) const;  // empty when the directory entry is unreadable
  // Streams an entry's data in chunks of at most `chunk` bytes into `sink`; false with an
  // error text when the entry cannot be read (damaged, wrong password) or the sink refuses.
  bool ReadEntry(std::size_t index, std::size_t chunk,
                 const std::function<bool(std::span<const std::uint8_t>)>& sink, std::string& error) const;

 private:
  struct Impl;
  explicit ZipReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Whether an archive entry name stays inside the folder it is unpacked into: not empty of
// parts, not absolute (no leading "/" or "\", no drive letter), no ".." part.
bool IsSafeEntryName(const std::string& name);

}  // namespace engine
