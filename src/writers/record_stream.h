#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace writers::biff {

// Largest data part of one record; longer data goes on in CONTINUE records.
inline constexpr size_t kMaxRecordData = 8224;

// Builds BIFF records (2-byte id, 2-byte data size, data; little-endian) and hands the bytes to
// a sink in large blocks. Without a sink it only counts them, which sizes a substream before it
// is written.
class RecordStream {
  public:
    using Sink = std::function<void(std::string_view bytes)>;

    explicit RecordStream(Sink sink = nullptr, uint64_t startPosition = 0);

    // Starts a record; end() sets its data size.
    void begin(uint16_t id);
    void end();

    void u8(uint8_t value) { buffer_.push_back(static_cast<char>(value)); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void f64(double value);
    void bytes(const void* data, size_t size);
    void zeros(size_t count) { buffer_.append(count, '\0'); }

    // Data bytes written so far in the open record.
    size_t recordSize() const { return buffer_.size() - recordStart_ - 4; }
    // Stream position of the next byte, and of the open record's header.
    uint64_t position() const { return flushed_ + buffer_.size(); }
    uint64_t recordPosition() const { return flushed_ + recordStart_; }

    // Hands everything written to the sink.
    void flush();

  private:
    Sink sink_;
    std::string buffer_;
    uint64_t flushed_;
    size_t recordStart_ = 0;
};

}  // namespace writers::biff
