#include "zip_writer.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "temp_file.h"
#include "zip_records.h"

namespace writers {

namespace {

constexpr size_t kWindowSize = 32 * 1024;  // what deflate looks back at
constexpr int kRawDeflateBits = -15;
constexpr int kMemLevel = 8;
constexpr size_t kQueuedBlocks = 4;  // blocks waiting for a worker, at most
constexpr size_t kMoveChunk = 1 << 20;

// Deflates the blocks of a part. Each block is deflated afresh with the last 32 KiB before it
// as dictionary and ends with a sync flush (the last one ends the stream), so the blocks laid end
// to end read as one deflate stream, whichever thread deflated each.
class BlockDeflater {
  public:
    explicit BlockDeflater(int level) {
        if (deflateInit2(&stream_, level, Z_DEFLATED, kRawDeflateBits, kMemLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::bad_alloc();
        }
    }
    ~BlockDeflater() { deflateEnd(&stream_); }
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;

    // Deflates block into out; returns the zlib status (Z_OK when done).
    int deflateBlock(std::string_view dictionary, std::string_view block, bool last,
                     std::string& out) {
        int status = deflateReset(&stream_);
        if (status == Z_OK && !dictionary.empty()) {
            status = deflateSetDictionary(&stream_, bytesOf(dictionary),
                                          static_cast<uInt>(dictionary.size()));
        }
        if (status != Z_OK) return status;
        stream_.next_in = const_cast<Bytef*>(bytesOf(block));
        stream_.avail_in = static_cast<uInt>(block.size());
        out.resize(deflateBound(&stream_, block.size()) + 16);
        size_t used = 0;
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            if (used == out.size()) out.resize(out.size() * 2);
            stream_.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            stream_.avail_out = static_cast<uInt>(out.size() - used);
            status = deflate(&stream_, flush);
            used = out.size() - stream_.avail_out;
            if (status == Z_STREAM_ERROR) return status;
        } while (stream_.avail_out == 0 || (last && status != Z_STREAM_END));
        out.resize(used);
        return Z_OK;
    }

  private:
    static const Bytef* bytesOf(std::string_view s) {
        return reinterpret_cast<const Bytef*>(s.data());
    }

    z_stream stream_{};
};

uint32_t crcOf(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The last 32 KiB of the part before and including block, after those of the part before it.
void keepWindow(std::string& window, std::string_view block) {
    if (block.size() >= kWindowSize) {
        window.assign(block.substr(block.size() - kWindowSize));
        return;
    }
    window.append(block);
    if (window.size() > kWindowSize) window.erase(0, window.size() - kWindowSize);
}

// Reads length bytes at offset of the file being written.
void readAt(const TempFile& file, uint64_t offset, char* into, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t got =
            pread(file.handle(), into + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) file.fail(got < 0 ? errno : EIO);
        done += static_cast<size_t>(got);
    }
}

}  // namespace

// The blocks of the open part on their way to the file: deflated and checksummed by the workers
// (or, without workers, by the caller), then written in the order they came.
class ZipWriter::Pipeline {
  public:
    struct Totals {
        uint64_t size = 0;
        uint64_t compressed = 0;
        uint32_t crc = 0;
    };

    // Without the threads asked for (the system refuses more), the caller deflates what they
    // would have.
    Pipeline(TempFile& out, int level, int workers) : out_(out), callerDeflater_(level) {
        for (int i = 0; i < workers; ++i) {
            deflaters_.push_back(std::make_unique<BlockDeflater>(level));
        }
        for (auto& deflater : deflaters_) {
            try {
                threads_.emplace_back([this, d = deflater.get()] { run(*d); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    ~Pipeline() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void startPart(uint64_t offset) {
        rethrowFailure();
        position_ = offset;
        totals_ = {};
        window_.clear();
    }

    // Hands block over, with the window before it; block comes back empty, for the next one.
    void submit(std::string& block, bool last) {
        std::unique_ptr<Job> job = takeJob();
        job->block.clear();
        job->block.swap(block);
        job->dictionary.swap(window_);
        job->last = last;
        window_.clear();
        if (job->block.size() < kWindowSize) window_ = job->dictionary;
        keepWindow(window_, job->block);
        if (threads_.empty()) {
            deflate(callerDeflater_, *job);
            store(*job);
            spare_.push_back(std::move(job));
            return;
        }
        std::lock_guard lock(mutex_);
        job->sequence = submitted_++;
        queue_.push_back(std::move(job));
        changed_.notify_all();
    }

    // Waits for the blocks submitted; the totals of the part.
    Totals finishPart() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return failure_ || written_ == submitted_; });
        if (failure_) std::rethrow_exception(failure_);
        return totals_;
    }

    // Deflates a whole part in the caller's thread, between streamed parts; the deflated bytes
    // stay valid until the next call.
    const std::string& deflateWhole(std::string_view data, Totals& totals) {
        const int status = callerDeflater_.deflateBlock({}, data, true, compressed_);
        if (status != Z_OK) failDeflate(status);
        totals.size = data.size();
        totals.compressed = compressed_.size();
        totals.crc = crcOf(data);
        return compressed_;
    }

    uint64_t position() const { return position_; }

    void rethrowFailure() {
        std::lock_guard lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
    }

  private:
    struct Job {
        uint64_t sequence = 0;
        std::string block;
        std::string dictionary;
        std::string compressed;
        uint32_t crc = 0;
        bool last = false;
    };

    // A job to fill, once fewer than a few blocks wait for the workers.
    std::unique_ptr<Job> takeJob() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return failure_ || queue_.size() < kQueuedBlocks; });
        if (failure_) std::rethrow_exception(failure_);
        if (spare_.empty()) return std::make_unique<Job>();
        std::unique_ptr<Job> job = std::move(spare_.back());
        spare_.pop_back();
        return job;
    }

    [[noreturn]] void failDeflate(int status) const {
        out_.fail(status == Z_MEM_ERROR ? ENOMEM : EIO);
    }

    void deflate(BlockDeflater& deflater, Job& job) const {
        const int status =
            deflater.deflateBlock(job.dictionary, job.block, job.last, job.compressed);
        if (status != Z_OK) failDeflate(status);
        job.crc = crcOf(job.block);
    }

    // Writes a deflated block after those before it.
    void store(const Job& job) {
        out_.writeAt(position_, job.compressed);
        position_ += job.compressed.size();
        totals_.crc = static_cast<uint32_t>(
            crc32_combine(totals_.crc, job.crc, static_cast<z_off_t>(job.block.size())));
        totals_.size += job.block.size();
        totals_.compressed += job.compressed.size();
    }

    // A worker: deflates the next block waiting, then writes it when its turn comes.
    void run(BlockDeflater& deflater) {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            std::unique_ptr<Job> job = std::move(queue_.front());
            queue_.pop_front();
            changed_.notify_all();
            lock.unlock();
            std::exception_ptr failure;
            try {
                deflate(deflater, *job);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            changed_.wait(lock, [&] { return stopping_ || failure_ || written_ == job->sequence; });
            if (!failure && !failure_ && !stopping_) {
                lock.unlock();
                try {
                    store(*job);
                } catch (...) {
                    failure = std::current_exception();
                }
                lock.lock();
            }
            if (failure && !failure_) {
                failure_ = failure;
                queue_.clear();
            }
            ++written_;
            spare_.push_back(std::move(job));
            changed_.notify_all();
        }
    }

    TempFile& out_;
    BlockDeflater callerDeflater_;
    std::vector<std::unique_ptr<BlockDeflater>> deflaters_;
    std::string compressed_;
    std::string window_;
    uint64_t position_ = 0;
    Totals totals_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::vector<std::unique_ptr<Job>> spare_;
    std::exception_ptr failure_;
    uint64_t submitted_ = 0;
    uint64_t written_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

ZipWriter::ZipWriter(TempFile& out, int level, int workers, size_t blockSize)
    : out_(out),
      blockSize_(std::max(blockSize, kWindowSize)),
      pipeline_(std::make_unique<Pipeline>(out, level, workers)) {
    pending_.reserve(blockSize_);
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::addPart(std::string_view name, std::string_view data) {
    if (data.size() > blockSize_) {
        beginPart(name);
        write(data);
        return endPart();
    }
    pipeline_->rethrowFailure();
    zip::Entry entry;
    entry.name = name;
    entry.offset = offset_;
    Pipeline::Totals totals;
    const std::string& compressed = pipeline_->deflateWhole(data, totals);
    entry.size = totals.size;
    entry.compressed = totals.compressed;
    entry.crc = totals.crc;
    const std::string member = zip::localHeader(entry, false) + compressed;
    out_.writeAt(offset_, member);
    offset_ += member.size();
    entries_.push_back(std::move(entry));
}

void ZipWriter::addStoredPart(std::string_view name, std::string_view data) {
    pipeline_->rethrowFailure();
    zip::Entry entry;
    entry.name = name;
    entry.offset = offset_;
    entry.stored = true;
    entry.size = entry.compressed = data.size();
    entry.crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0),
                                            reinterpret_cast<const Bytef*>(data.data()),
                                            static_cast<uInt>(data.size())));
    std::string member = zip::localHeader(entry, false);
    member.append(data);
    out_.writeAt(offset_, member);
    offset_ += member.size();
    entries_.push_back(std::move(entry));
}

void ZipWriter::beginPart(std::string_view name) {
    pipeline_->rethrowFailure();
    zip::Entry entry;
    entry.name = name;
    entry.offset = offset_;
    out_.writeAt(offset_, zip::localHeader(entry, false));
    offset_ += zip::kLocalHeaderSize + entry.name.size();
    pipeline_->startPart(offset_);
    entries_.push_back(std::move(entry));
    open_ = true;
}

void ZipWriter::write(std::string_view bytes) {
    pipeline_->rethrowFailure();
    while (!bytes.empty()) {
        const size_t take = std::min(bytes.size(), blockSize_ - pending_.size());
        pending_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (pending_.size() == blockSize_) submit(false);
    }
}

void ZipWriter::submit(bool last) {
    pipeline_->submit(pending_, last);
    if (pending_.capacity() < blockSize_) pending_.reserve(blockSize_);
}

void ZipWriter::endPart() {
    submit(true);
    const Pipeline::Totals totals = pipeline_->finishPart();
    zip::Entry& entry = entries_.back();
    entry.size = totals.size;
    entry.compressed = totals.compressed;
    entry.crc = totals.crc;
    offset_ = pipeline_->position();
    const bool zip64 = zip::needsZip64Sizes(entry);
    if (zip64) makeRoomForZip64(entry);
    out_.writeAt(entry.offset, zip::localHeader(entry, zip64));
    open_ = false;
}

// Moves the deflated data of a member that passed 4 GiB up by the size of the ZIP64 field its
// local header needs. Only members that large pay for it.
void ZipWriter::makeRoomForZip64(const zip::Entry& entry) {
    const uint64_t start = entry.offset + zip::kLocalHeaderSize + entry.name.size();
    std::string chunk(kMoveChunk, '\0');
    uint64_t end = start + entry.compressed;
    while (end > start) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kMoveChunk, end - start));
        const uint64_t from = end - length;
        readAt(out_, from, chunk.data(), length);
        out_.writeAt(from + zip::kLocalZip64ExtraSize, std::string_view(chunk.data(), length));
        end = from;
    }
    offset_ += zip::kLocalZip64ExtraSize;
}

void ZipWriter::finish() {
    pipeline_->rethrowFailure();
    if (open_) endPart();
    const uint64_t directoryOffset = offset_;
    std::string directory;
    for (const zip::Entry& entry : entries_) directory += zip::centralHeader(entry);
    out_.writeAt(offset_, directory);
    offset_ += directory.size();
    const std::string end = zip::endRecords(entries_.size(), directory.size(), directoryOffset);
    out_.writeAt(offset_, end);
    offset_ += end.size();
}

}  // namespace writers
