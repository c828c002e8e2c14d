// The zip writer alone on a generated part of about 100 MB, produced row by row as the .xlsx
// writer does (a worksheet, or shared strings): throughput with the deflate in the producer's
// thread (0 workers) or on workers, per deflate level and block size, and the deflated size
// against one zlib stream at level 6 (what libxlsxwriter writes).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "temp_file.h"
#include "zip_writer.h"

namespace {

constexpr size_t kStreamSize = 100u << 20;
constexpr size_t kFlushSize = 64u << 10;  // what the producer buffers before it writes

// Calls append (a row, a run of strings) on a buffer and hands the buffer to sink each time it
// reaches kFlushSize, until 100 MB have been handed; returns the size handed.
template <typename Sink, typename Append>
size_t produceInPieces(Sink& sink, Append&& append) {
    std::string out;
    out.reserve(kFlushSize + 1024);
    size_t total = 0;
    while (total < kStreamSize) {
        append(out);
        if (out.size() >= kFlushSize) {
            total += out.size();
            sink(out);
            out.clear();
        }
    }
    return total;
}

// Worksheet rows of the export layout (four texts as shared strings, two numbers and a date,
// styled).
template <typename Sink>
size_t produceSheet(Sink&& sink) {
    static const char kColumns[] = "ABCDEFG";
    char number[32];
    uint32_t row = 4;
    return produceInPieces(sink, [&](std::string& out) {
        auto put = [&](auto value) {
            const auto end = std::to_chars(number, number + sizeof number, value).ptr;
            out.append(number, end);
        };
        out += "<row r=\"";
        put(row);
        out += "\" spans=\"1:7\">";
        for (int c = 0; c < 7; ++c) {
            out += "<c r=\"";
            out += kColumns[c];
            put(row);
            if (c < 4) {
                out += "\" t=\"s\"><v>";
                put(c == 3 ? row % 52 : row * 4 + c);
            } else if (c < 6) {
                out += "\"><v>";
                put(c == 4 ? static_cast<double>(row % 97) : (row % 100003) * 1.25 - 5000);
            } else {
                out += "\" s=\"3\"><v>";
                put(36526 + row % 9000);
            }
            out += "</v></c>";
        }
        out += "</row>";
        ++row;
    });
}

// The shared strings of an export (people's names, tax numbers, provinces).
template <typename Sink>
size_t produceStrings(Sink&& sink) {
    static const char* const kNames[] = {"MARÍA",  "JOSÉ",      "ANTONIO", "CARMEN", "MANUEL",
                                         "ISABEL", "FRANCISCO", "LAURA",   "DAVID",  "PILAR"};
    static const char* const kSurnames[] = {"GARCÍA",    "FERNÁNDEZ", "GONZÁLEZ", "RODRÍGUEZ",
                                            "LÓPEZ",     "MARTÍNEZ",  "SÁNCHEZ",  "PÉREZ",
                                            "GÓMEZ",     "MARTÍN",    "JIMÉNEZ",  "RUIZ",
                                            "HERNÁNDEZ", "DÍAZ",      "MORENO",   "MUÑOZ"};
    static const char* const kProvinces[] = {"Madrid", "Barcelona", "Valencia", "Sevilla",
                                             "Málaga", "Zaragoza",  "Murcia",   "Alicante"};
    uint32_t random = 12345;
    auto next = [&] { return random = random * 1103515245 + 12345, random >> 8; };
    char number[16];
    return produceInPieces(sink, [&](std::string& out) {
        out += "<si><t>";
        const auto end =
            std::to_chars(number, number + sizeof number, 10000000 + next() % 89999999).ptr;
        out.append(number, end);
        out += static_cast<char>('A' + next() % 23);
        out += "</t></si><si><t>";
        out += kSurnames[next() % 16];
        out += ' ';
        out += kSurnames[next() % 16];
        out += "</t></si><si><t>";
        out += kNames[next() % 10];
        out += "</t></si><si><t>";
        out += kProvinces[next() % 8];
        out += "</t></si>";
    });
}

// The stream an argument names: 0 the worksheet, 1 the shared strings.
template <typename Sink>
size_t produce(int64_t stream, Sink&& sink) {
    return stream == 0 ? produceSheet(sink) : produceStrings(sink);
}

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A folder of its own for the archives, removed at exit.
const char* benchFolder() {
    static char folder[] = "/tmp/zip-bench-XXXXXX";
    static const bool made = [] {
        if (!mkdtemp(folder)) return false;
        std::atexit([] { rmdir(folder); });
        return true;
    }();
    (void)made;
    return folder;
}

void Generate(benchmark::State& state) {
    for (auto _ : state) {
        size_t size =
            produceSheet([](const std::string& s) { benchmark::DoNotOptimize(s.data()); });
        state.SetBytesProcessed(static_cast<int64_t>(size));
    }
}

// Arguments: stream, level, workers, block size in KiB. The CPU column is the producer's thread;
// cpu_ms counts every thread.
void Zip(benchmark::State& state) {
    const int level = static_cast<int>(state.range(1));
    const int workers = static_cast<int>(state.range(2));
    const size_t block = static_cast<size_t>(state.range(3)) << 10;
    for (auto _ : state) {
        const double cpu = processCpuMs();
        writers::TempFile temp(std::string(benchFolder()) + "/part.zip");
        writers::ZipWriter zip(temp, level, workers, block);
        zip.beginPart("xl/worksheets/sheet1.xml");
        const size_t size = produce(state.range(0), [&](const std::string& s) { zip.write(s); });
        zip.endPart();
        zip.finish();
        state.counters["cpu_ms"] = processCpuMs() - cpu;
        state.SetBytesProcessed(static_cast<int64_t>(size));
        state.counters["MB"] = static_cast<double>(zip.size()) / 1e6;
        state.counters["ratio"] = static_cast<double>(zip.size()) / static_cast<double>(size);
    }
}

// One deflate stream over the whole part, in the producer's thread.
void ZlibOneStream(benchmark::State& state) {
    const int level = static_cast<int>(state.range(1));
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string out(1 << 20, '\0');
        size_t compressed = 0;
        auto drain = [&](int flush) {
            do {
                z.next_out = reinterpret_cast<Bytef*>(out.data());
                z.avail_out = static_cast<uInt>(out.size());
                deflate(&z, flush);
                compressed += out.size() - z.avail_out;
            } while (z.avail_out == 0);
        };
        const size_t size = produce(state.range(0), [&](const std::string& s) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
            z.avail_in = static_cast<uInt>(s.size());
            drain(Z_NO_FLUSH);
        });
        drain(Z_FINISH);
        deflateEnd(&z);
        state.SetBytesProcessed(static_cast<int64_t>(size));
        state.counters["MB"] = static_cast<double>(compressed) / 1e6;
        state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(size);
    }
}

constexpr int kDefaultBlockKiB = writers::ZipWriter::kDefaultBlockSize >> 10;

void levels(benchmark::internal::Benchmark* b) {
    for (int level = 1; level <= 6; ++level) {
        for (int workers : {0, 1, 2}) b->Args({0, level, workers, kDefaultBlockKiB});
    }
    for (int level = 1; level <= 6; ++level) b->Args({1, level, 1, kDefaultBlockKiB});
}

void blockSizes(benchmark::internal::Benchmark* b) {
    for (int kib : {64, 128, 256, 512, 1024}) {
        b->Args({0, writers::ZipWriter::kDefaultLevel, writers::ZipWriter::kDefaultWorkers, kib});
    }
}

BENCHMARK(Generate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ZlibOneStream)
    ->Args({0, 6})
    ->Args({1, 6})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Zip)
    ->Name("Zip/stream_level_workers_blockKiB")
    ->Apply(levels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Zip)
    ->Name("ZipBlocks/stream_level_workers_blockKiB")
    ->Apply(blockSizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
