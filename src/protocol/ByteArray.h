// The byte-level codec of every frame: a big-endian writer and a bounded reader.
// One object serves one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace FishStructs {

// The one error of the codec: a read past the end of the frame, a string count of 32768 or more,
// an update of bytes not yet written, a frame check on a frame shorter than its header. Whoever
// parses bytes from the wire catches this type and drops the message.
class CodecException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces every malformed UTF-8 sequence (each maximal invalid subpart, surrogates and overlong
// forms included) with U+FFFD; valid text comes back unchanged.
std::string SanitizeUtf8(std::string_view bytes);

class ByteArray {
 public:
  // Writer mode: an empty, growable buffer.
  ByteArray();
  // Reader mode over bytes the caller keeps alive while reading (held, not copied).
  ByteArray(std::span<const std::uint8_t> bytes, int startPos);
  // Reader mode over the UTF-8 bytes of a text (the reader keeps its own copy).
  ByteArray(std::string_view text, int startPos);

  ByteArray(const ByteArray&) = delete;
  ByteArray& operator=(const ByteArray&) = delete;

  // --- writer ---
  void write(std::uint8_t value);
  void write(std::int16_t value);
  void write(std::uint16_t value);
  void write(std::int32_t value);
  void write(std::uint32_t value);
  void write(std::int64_t value);
  void write(std::uint64_t value);
  void write(float value);   // little-endian, unlike every integer
  void write(double value);  // little-endian, unlike every integer
  // 16-bit byte count, then the UTF-8 bytes. Malformed UTF-8 is written as U+FFFD. A text whose
  // UTF-8 form is longer than 65535 bytes cannot be counted in 16 bits and throws.
  void write(std::string_view text);
  void write(const char* text) { write(std::string_view(text)); }
  void write(const std::string& text) { write(std::string_view(text)); }
  // 16-bit count, then the bytes; longer than 65535 bytes throws.
  void write(std::span<const std::uint8_t> bytes);

  // Overwrite already written bytes, big-endian.
  void update(std::uint32_t value, int position);
  void update(std::uint64_t value, int position);
  // Insert two bytes, little-endian, at a position within the written bytes.
  void insert(std::uint16_t value, int position);

  std::vector<std::uint8_t> getBytes() const { return writeBytes_; }
  // The written bytes, moved out; the writer is empty afterwards.
  std::vector<std::uint8_t> takeBytes() { return std::move(writeBytes_); }
  std::span<const std::uint8_t> bytes() const { return writeBytes_; }
  int size() const { return static_cast<int>(writeBytes_.size()); }
  std::string getStr() const;

  // --- reader ---
  void read(std::uint8_t& out);
  void read(std::int16_t& out);
  void read(std::uint16_t& out);
  void read(std::int32_t& out);
  void read(std::uint32_t& out);
  void read(std::int64_t& out);
  void read(std::uint64_t& out);
  void read(float& out);
  void read(double& out);
  // Signed 16-bit count (so at most 32767 bytes), then UTF-8; malformed sequences become U+FFFD.
  void read(std::string& out);
  std::vector<std::uint8_t> readByteArray(int n);

  // Stops reading at an absolute offset of the held bytes (it can only shrink the readable range).
  // A frame read out of a larger, reused buffer is bounded by its own length this way.
  void limitTo(std::size_t end);

  bool end() const { return readPos_ >= limit_; }
  int readPos() const { return static_cast<int>(readPos_); }
  std::size_t remaining() const { return readPos_ < limit_ ? limit_ - readPos_ : 0; }

 private:
  // Most frames fit without growing the buffer.
  static constexpr std::size_t kInitialCapacity = 256;

  const std::uint8_t* take(std::size_t n);
  template <typename U>
  U readBig();
  template <typename U>
  void writeBig(U value);
  void checkWritten(int position, std::size_t n, const char* what) const;

  std::vector<std::uint8_t> writeBytes_;
  std::vector<std::uint8_t> ownedText_;
  std::span<const std::uint8_t> readBytes_;
  std::size_t readPos_ = 0;
  std::size_t limit_ = 0;
};

}  // namespace FishStructs
