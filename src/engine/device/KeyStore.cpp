/*
 * Seals short values with AES-256-GCM under a key kept in a file of its own. Seal and Open take
 * the mutex and ask Key(), which returns the key in memory, else reads the file, else makes a new
 * key and puts it in place. A sealed value is kMarker followed by the Base64 of nonce, ciphertext
 * and tag, so Open finds all it needs but the key in the value itself.
 */
#include "engine/device/KeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

// read may deliver less than asked or be interrupted by a signal, hence the loop. On false `out`
// can hold a partial key padded with zero bytes, which is why ReadKeyFile clears it.
bool ReadExact(int fd, std::string& out, std::size_t n) {
  out.assign(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, out.data() + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// Goes on after short writes and signals until all bytes are handed over.
bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// Reads the key file: the key, or empty with `problem` set when the file is missing
// (problem stays empty) or unusable.
std::string ReadKeyFile(const std::string& path, std::string& problem) {
  // A symbolic link at this path is refused and reported as a problem, not followed.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // A missing file is the normal first run: an empty problem tells Key() to create the file and
    // not to replace one.
    if (errno != ENOENT) problem = std::strerror(errno);
    return {};
  }
  struct stat st {};
  std::string key;
  // Asks about the open descriptor, not the path, so the checks apply to the very file that is
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = "not a regular file";
  } else if (st.st_size != static_cast<off_t>(Crypto::kAesKeySize)) {
    problem = "wrong size";
  } else if (!ReadExact(fd, key, Crypto::kAesKeySize)) {
    problem = "unreadable";
    key.clear();
  } else if ((st.st_mode & 077) != 0) {
    // Someone widened the mode: narrow it again, the key itself is still ours.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
  }
  ::close(fd);
  return key;
}

// Writes a new key file atomically: a temporary 0600 file linked into place, so that two
// processes starting together agree on one key (the loser reads the winner's).
bool CreateKeyFile(const std::string& path, const std::string& key, bool replace, std::string& problem) {
  // The process id keeps two processes from sharing a temporary file. One left by an earlier run
  // is removed first, since O_EXCL would fail on it.
  std::string tmp = fmt::format("{}.tmp{}", path, static_cast<long>(::getpid()));
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  // Synced before it gets its final name, so that the name doesn't point to a key still missing on
  // disk.
  bool ok = WriteAll(fd, key) && ::fsync(fd) == 0;
  ::close(fd);
  if (ok) {
    if (replace) {
      // rename puts the new key over the unusable file.
      ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    } else {
      // link fails if the path already exists, so a key that another process has just made is not
      // overwritten. The temporary name is removed afterwards either way.
      ok = ::link(tmp.c_str(), path.c_str()) == 0;
    }
    if (!ok) problem = std::strerror(errno);
  } else {
    problem = "write failed";
  }
  ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

KeyStore::KeyStore(std::string keyFile) : keyFile_(std::move(keyFile)) {}

KeyStore& KeyStore::Default() {
  static KeyStore store(Paths::PersistentDir() + "/keystore.key");
  return store;
}

// Takes no lock itself: Seal and Open hold mutex_ around it, as it reads and sets key_.
CryptoResult KeyStore::Key() {
  if (!key_.empty()) return CryptoResult::Ok(key_);
  std::string problem;
  std::string key = ReadKeyFile(keyFile_, problem);
  if (!key.empty()) {
    key_ = std::move(key);
    return CryptoResult::Ok(key_);
  }
  // A problem text means that a file is there but unusable.
  bool replace = !problem.empty();
  if (replace) {
    Console::Error(fmt::format("key store {}: key file {}; making a new key (values sealed before cannot be opened)",
                               keyFile_, problem));
  }
  CryptoResult fresh = Crypto::RandomBytes(Crypto::kAesKeySize);
  if (!fresh) return fresh;
  problem.clear();
  if (!CreateKeyFile(keyFile_, fresh.bytes, replace, problem)) {
    // Another process may have created it first: take its key.
    std::string again;
    // Reads what is there now; only if that gives no key either does the call fail, with the
    // reason from the creation.
    key = ReadKeyFile(keyFile_, again);
    if (key.empty()) return CryptoResult::Fail(fmt::format("key store {}: cannot create the key file: {}", keyFile_, problem));
    key_ = std::move(key);
    return CryptoResult::Ok(key_);
  }
  key_ = std::move(fresh.bytes);
  return CryptoResult::Ok(key_);
}

CryptoResult KeyStore::Seal(std::string_view plain) {
  std::lock_guard lock(mutex_);
  CryptoResult key = Key();
  if (!key) return key;
  // A fresh nonce per value, as GCM needs under one key; sealing the same text twice therefore
  // gives different results.
  CryptoResult nonce = Crypto::RandomBytes(Crypto::kGcmNonceSize);
  if (!nonce) return nonce;
  CryptoResult sealed = Crypto::AesGcmSeal(key.bytes, nonce.bytes, plain);
  if (!sealed) return sealed;
  // 5 plain bytes make 12 + 5 + 16 = 33 bytes, so 44 Base64 characters after the marker.
  return CryptoResult::Ok(std::string(kMarker) + Crypto::Base64Encode(nonce.bytes + sealed.bytes));
}

CryptoResult KeyStore::Open(std::string_view sealed) {
  if (!IsSealed(sealed)) return CryptoResult::Fail("key store: not a sealed value");
  CryptoResult raw = Crypto::Base64Decode(sealed.substr(kMarker.size()));
  if (!raw) return CryptoResult::Fail("key store: damaged value");
  // At least 12 + 16 = 28 bytes, which is a sealed empty value. This also keeps the split below
  // within the data.
  if (raw.bytes.size() < Crypto::kGcmNonceSize + Crypto::kGcmTagSize) return CryptoResult::Fail("key store: damaged value");
  // Locked only after the format checks, so a malformed value neither waits nor causes a key file
  // to be made.
  std::lock_guard lock(mutex_);
  CryptoResult key = Key();
  if (!key) return key;
  std::string_view all(raw.bytes);
  CryptoResult plain = Crypto::AesGcmOpen(key.bytes, all.substr(0, Crypto::kGcmNonceSize), all.substr(Crypto::kGcmNonceSize));
  if (!plain) return CryptoResult::Fail("key store: the value does not open with this key");
  return plain;
}

}  // namespace engine
