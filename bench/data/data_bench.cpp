// Reads every field of every record of a generated Clientes table through TField::Value and
// compares the time with reading the file's bytes alone.
//   bench_data [--records N] [--file EXISTING.dbf]
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "clientes_writer.h"
#include "data/table.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall-clock time since `from`; the steady clock does not jump when the system time is
// set.
double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Resident memory in MB, from /proc/self/statm.
double residentMB() {
    // The file's first two numbers are the total and the resident size, both in pages; the total
    // is read only to get past it.
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    // Pages times page size, in units of 1024 * 1024 bytes: 2560 pages of 4096 bytes give 10 MB.
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// User plus system time of the whole process since it started, so a caller takes a reading before
// and after the work and subtracts.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Reads the file's bytes in 1 MB blocks; returns a checksum so that the work is not dropped.
uint64_t bareRead(const std::string& path, int64_t& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<unsigned char> buf(1 << 20);
    uint64_t sum = 0;
    bytes = 0;
    // A read may return less than a full block, so the count it returns drives both sums; 0 at the
    // end of the file stops the loop.
    for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) {
        bytes += n;
        // Adds one byte in 64, so a full block costs 16,384 additions and the time stays close to
        // that of the read itself.
        for (ssize_t i = 0; i < n; i += 64) sum += buf[static_cast<size_t>(i)];
    }
    ::close(fd);
    return sum;
}

struct FullRead {
    int64_t records = 0;
    uint64_t checksum = 0;
    double rssAtTenth = 0;
    double rssAtEnd = 0;
};

// Opens the table by folder and file name and walks it from the first record with Next, as many
// times as RecordCount said at the start. The values are fetched one by one through the field
// objects, which is the cost being measured.
FullRead fullRead(const std::string& folder, const std::string& name) {
    data::TTable t;
    t.SetDatabaseName(QString::fromStdString(folder));
    t.SetTableName(QString::fromStdString(name));
    t.SetReadOnly(true);
    t.Open();
    FullRead r;
    int64_t n = t.RecordCount();
    int fields = t.FieldCount();
    t.DisableControls();
    t.First();
    for (int64_t i = 1; i <= n; ++i) {
        for (int f = 0; f < fields; ++f) {
            automation::Variant v = t.Fields(f).Value();
            // Each value feeds the checksum so that fetching it has a visible result. Text adds
            // its length, and a double is cut to its whole part (12.75 adds 12); types without a
            // case are fetched but add nothing.
            switch (v.type()) {
                case automation::VarType::String:
                    r.checksum += v.asString().size();
                    break;
                case automation::VarType::Integer:
                    r.checksum += static_cast<uint64_t>(v.asInt());
                    break;
                case automation::VarType::Double:
                    r.checksum += static_cast<uint64_t>(v.asDouble());
                    break;
                case automation::VarType::Date:
                    r.checksum += static_cast<uint64_t>(v.asDate());
                    break;
                default:
                    break;
            }
        }
        ++r.records;
        // Memory early in the walk, to set against the figure at the end: growth between the two
        // shows what is kept per record. With fewer than 10 records n / 10 is 0, which i never
        // equals, and the figure stays 0.
        if (i == n / 10) r.rssAtTenth = residentMB();
        t.Next();
    }
    t.EnableControls();
    r.rssAtEnd = residentMB();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int64_t records = 1000000;
    std::string existing;
    // Arguments are taken in pairs of name and value; a last argument without a partner is
    // ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--records") records = std::atoll(argv[i + 1]);
        if (a == "--file") existing = argv[i + 1];
    }
    // The folder is removed with the generated table when main returns, so tmp has to live until
    // the last read.
    QTemporaryDir tmp;
    std::string folder = tmp.path().toStdString();
    std::string path = folder + "/Clientes.dbf";
    auto t0 = Clock::now();
    if (existing.empty()) {
        writeClientes(path, records, true);
        std::printf("generated %lld records in %.2f s\n", static_cast<long long>(records),
                    seconds(t0));
    } else {
        // The table is opened by folder and name but the bare read needs the whole path, so both
        // are derived from the one argument.
        QFileInfo info(QString::fromStdString(existing));
        folder = info.absolutePath().toStdString();
        path = info.absoluteFilePath().toStdString();
    }

    int64_t bytes = 0;
    bareRead(path, bytes);  // warm the page cache
    t0 = Clock::now();
    // bareRead sets bytes back to 0 on entry, so the second pass does not double the size.
    uint64_t sum = bareRead(path, bytes);
    double bare = seconds(t0);
    double mb = bytes / (1024.0 * 1024.0);

    // Taken after the bare reads, so memory they leave behind counts in the starting figure and
    // not as growth.
    double rssBefore = residentMB();
    double cpu0 = cpuSeconds();
    t0 = Clock::now();
    FullRead full =
        fullRead(folder, QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    double read = seconds(t0);
    double cpu = cpuSeconds() - cpu0;

    std::printf(
        "file: %.1f MB, %lld records, 7 fields (NIF, APELLIDOS, NOMBRE, PROVINCIA, EDAD, "
        "SALDO, ALTA)\n",
        mb, static_cast<long long>(full.records));
    // An existing file has its own number of records, so the rates below use the number read and
    // not the one asked for.
    records = full.records;
    std::printf("bare byte read : %8.3f s  %12.0f records/s  %8.1f MB/s  (checksum %llu)\n", bare,
                records / bare, mb / bare, static_cast<unsigned long long>(sum));
    std::printf("full field read: %8.3f s  %12.0f records/s  %8.1f MB/s  (checksum %llu)\n", read,
                full.records / read, mb / read, static_cast<unsigned long long>(full.checksum));
    std::printf("full read CPU  : %8.3f s (user + system; the machine may be shared)\n", cpu);
    std::printf("full / bare    : %8.2fx\n", read / bare);
    std::printf("resident memory: %.1f MB before, %.1f MB after a tenth, %.1f MB at the end\n",
                rssBefore, full.rssAtTenth, full.rssAtEnd);
    return 0;
}
