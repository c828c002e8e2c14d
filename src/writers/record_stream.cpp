/*
 * Collects records in one string buffer: begin() writes a header with size zero, the write methods
 * append data, and end() patches the real size into the header. By itself the buffer is flushed
 * only in begin(), between records, because end() needs the open header still in memory.
 */
#include "record_stream.h"

#include <cstring>
#include <stdexcept>

namespace writers::biff {

namespace {
constexpr size_t kFlushSize = 1 << 16;
}

RecordStream::RecordStream(Sink sink, uint64_t startPosition)
    : sink_(std::move(sink)), flushed_(startPosition) {
    buffer_.reserve(kFlushSize + kMaxRecordData + 4);
}

void RecordStream::begin(uint16_t id) {
    if (buffer_.size() >= kFlushSize) flush();
    recordStart_ = buffer_.size();
    u16(id);
    u16(0);
}

void RecordStream::end() {
    const size_t size = recordSize();
    if (size > kMaxRecordData) throw std::logic_error("BIFF record over its size limit");
    // The limit keeps the size within two bytes: 300 data bytes are stored as 2C 01.
    buffer_[recordStart_ + 2] = static_cast<char>(size & 0xFF);
    buffer_[recordStart_ + 3] = static_cast<char>(size >> 8);
}

void RecordStream::u16(uint16_t value) {
    const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    buffer_.append(bytes, 2);
}

void RecordStream::u32(uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    buffer_.append(bytes, 4);
}

void RecordStream::f64(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    u32(static_cast<uint32_t>(bits));
    u32(static_cast<uint32_t>(bits >> 32));
}

void RecordStream::bytes(const void* data, size_t size) {
    buffer_.append(static_cast<const char*>(data), size);
}

// Bytes count towards the position even without a sink. Call it between records only: it drops the
// open header's place.
void RecordStream::flush() {
    if (sink_ && !buffer_.empty()) sink_(buffer_);
    flushed_ += buffer_.size();
    buffer_.clear();
    recordStart_ = 0;
}

}  // namespace writers::biff
