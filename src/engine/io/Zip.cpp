/*
 * Reads zip archives held in memory through libzip, without writing to them. Open copies the bytes
 * and returns a reader or null; entries are then addressed by index, named by EntryAt and streamed
 * in pieces by ReadEntry. IsSafeEntryName stands apart: the reader never applies it, so a caller
 * that turns names into paths must do so first.
 */
#include "engine/io/Zip.h"

#include <zip.h>

namespace engine {

struct ZipReader::Impl {
  std::vector<std::uint8_t> data;  // libzip reads from this buffer; it outlives the archive
  zip_t* archive = nullptr;
  // This body runs before the members are destroyed, so the archive is closed while its buffer
  // still exists.
  ~Impl() {
    if (archive) zip_discard(archive);
  }
};

ZipReader::ZipReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ZipReader::~ZipReader() = default;

std::unique_ptr<ZipReader> ZipReader::Open(std::span<const std::uint8_t> bytes, const std::string& password) {
  if (bytes.empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->data.assign(bytes.begin(), bytes.end());
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(impl->data.data(), impl->data.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return nullptr;
  }
  impl->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!impl->archive) {
    // Only a successful open hands the source over to the archive; after a failure it must be
    // freed here.
    zip_source_free(source);
    return nullptr;
  }
  if (!password.empty()) zip_set_default_password(impl->archive, password.c_str());
  return std::unique_ptr<ZipReader>(new ZipReader(std::move(impl)));
}

std::size_t ZipReader::EntryCount() const {
  zip_int64_t n = zip_get_num_entries(impl_->archive, 0);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::optional<ZipReader::Entry> ZipReader::EntryAt(std::size_t index) const {
  const char* name = zip_get_name(impl_->archive, index, ZIP_FL_ENC_GUESS);
  if (!name) return std::nullopt;
  Entry entry;
  entry.name = name;
  entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
  return entry;
}

// Pieces reach the sink before the entry is known to be whole, so on false the caller must drop
// what it has received. A chunk of 0 means 1024 bytes.
bool ZipReader::ReadEntry(std::size_t index, std::size_t chunk,
                          const std::function<bool(std::span<const std::uint8_t>)>& sink,
                          std::string& error) const {
  zip_file_t* file = zip_fopen_index(impl_->archive, index, 0);
  if (!file) {
    error = zip_strerror(impl_->archive);
    return false;
  }
  std::vector<std::uint8_t> buffer(chunk == 0 ? 1024 : chunk);
  bool ok = true;
  for (;;) {
    zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      error = zip_file_strerror(file);
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!sink(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)))) {
      error = "cannot write the entry's data";
      ok = false;
      break;
    }
  }
  if (zip_fclose(file) != 0 && ok) {
    // A checksum mismatch shows only at close.
    error = "damaged entry";
    ok = false;
  }
  return ok;
}

// Checks each part between slashes of either kind: "a/../b" fails, while "a..b/c" passes because
// only a part that is exactly ".." is refused.
bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace engine
