// The zip container of the .xlsx writer, read back by Python's zipfile and by unzip.
#include "zip_writer.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "file_readers.h"
#include "file_size_limit.h"
#include "temp_file.h"
#include "writers/write_error.h"
#include "zip_records.h"

namespace writers::testing {
namespace {

// Builds archives with ZipWriter on top of TempFile and checks them by reading them back with
// outside tools, by comparing exact bytes, and by interrupting the writing. A test describes its
// members as a list of these structs; writeArchive passes each to writePart, finishes the zip and
// commits the file, and only then do the expect functions open the path. Members are compared in
// the order written. Each fixture test works in a temporary directory of its own, while the record
// tests call the header functions directly and touch no file.
struct Part {
    std::string name;
    std::string data;
    size_t piece = 0;  // written in pieces of this size; 0: with addPart
};

// Every member: name, size, CRC-checked by testzip and hashed.
constexpr const char* kReadScript = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    parts = [[i.filename, i.file_size, hashlib.sha256(z.read(i)).hexdigest()] for i in z.infolist()]
print(json.dumps({"bad": bad, "parts": parts}))
)";

// The names of the members, and the last one's contents.
constexpr const char* kListScript = R"(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    print(json.dumps({"names": names, "last": z.read(names[-1]).decode()}))
)";

// Returns lower-case hex, the same form as Python's hexdigest, so the two compare as strings.
// fromRawData doesn't copy: the view is used up within this expression, while data is still alive.
std::string sha256(const std::string& data) {
    return QCryptographicHash::hash(QByteArray::fromRawData(data.data(), qsizetype(data.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Each 32-bit
// random number is cut to its low byte, which leaves deflate almost nothing to compress.
std::string randomText(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random());
    return text;
}

// Row 1 holds 1 in A1 and 31 in B1; the remainders make the values wrap, so row 977 has 0 in
// column A. The loop overshoots and resize cuts the text to exactly size bytes, often inside a
// tag, so it is not meant to be parsed as XML.
std::string sheetLikeText(size_t size) {
    std::string text;
    for (int row = 1; text.size() < size; ++row) {
        text += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) +
                "\" t=\"s\"><v>" + std::to_string(row % 977) + "</v></c><c r=\"B" +
                std::to_string(row) + "\"><v>" + std::to_string(row * 31 % 10007) +
                "</v></c></row>";
    }
    text.resize(size);
    return text;
}

class ZipWriterTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    // Writes parts to target through a ZipWriter with the given workers.
    void writeArchive(const std::string& target, const std::vector<Part>& parts, int workers) {
        TempFile temp(target);
        {
            // The inner scope destroys the writer after finish and before commit. An exception
            // thrown in here skips commit, which FullDiskIsAnErrorAndTheTargetStays depends on.
            ZipWriter zip(temp, ZipWriter::kDefaultLevel, workers);
            for (const Part& part : parts) writePart(zip, part);
            zip.finish();
        }
        temp.commit();
    }

    // A piece of 0 takes the addPart route, anything else the streaming one. Five bytes in pieces
    // of 2 are written as 2, 2 and 1, since substr shortens the last view. Empty data with a piece
    // size never enters the loop, so endPart directly follows beginPart.
    static void writePart(ZipWriter& zip, const Part& part) {
        if (part.piece == 0) return zip.addPart(part.name, part.data);
        zip.beginPart(part.name);
        for (size_t at = 0; at < part.data.size(); at += part.piece) {
            zip.write(std::string_view(part.data).substr(at, part.piece));
        }
        zip.endPart();
    }

    // The archive as Python's zipfile reads it, against the parts written.
    static QJsonObject runPython(const char* script, const std::string& archive) {
        QProcess python;
        python.start("/usr/bin/python3", {"-c", script, QString::fromStdString(archive)});
        python.waitForFinished(120000);
        // This has to be EXPECT: ASSERT returns without a value and so can't be used in a function
        // that returns an object. Execution goes on after a failure, and output that is no JSON
        // becomes an empty object, which the callers' own checks then reject.
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    static void expectReadBack(const std::string& archive, const std::vector<Part>& parts) {
        const QJsonObject read = runPython(kReadScript, archive);
        // testzip gives None when every CRC matches, otherwise the name of the first bad member,
        // which the message shows.
        EXPECT_TRUE(read["bad"].isNull()) << read["bad"].toString().toStdString();
        const QJsonArray members = read["parts"].toArray();
        // Guards the indexing below. A failed ASSERT leaves only this function; the calling test
        // carries on with its next check.
        ASSERT_EQ(members.size(), qsizetype(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            const QJsonArray member = members[qsizetype(i)].toArray();
            EXPECT_EQ(member[0].toString().toStdString(), parts[i].name);
            // toInteger and qint64 keep the comparison in 64 bits.
            EXPECT_EQ(member[1].toInteger(), qint64(parts[i].data.size())) << parts[i].name;
            EXPECT_EQ(member[2].toString().toStdString(), sha256(parts[i].data)) << parts[i].name;
        }
    }

    static void expectUnzipAccepts(const std::string& archive) {
        QProcess unzip;
        unzip.start("unzip", {"-tqq", QString::fromStdString(archive)});
        ASSERT_TRUE(unzip.waitForFinished(120000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    }

    // Removed with everything in it when the fixture is destroyed, so no test sees another's
    // archives.
    QTemporaryDir dir_;
};

// The end record of an archive without ZIP64 records: 22 bytes at the very end, right after
// the central directory, and no ZIP64 locator before it.
void expectPlainEndRecord(const std::string& bytes, size_t count) {
    // Without this check the subtraction below would wrap around for a shorter file.
    ASSERT_GE(bytes.size(), 22u);
    const std::string end = bytes.substr(bytes.size() - 22);
    auto u16 = [&](size_t at) { return uint8_t(end[at]) | uint8_t(end[at + 1]) << 8; };
    // The halves are made unsigned before the shift: u16 returns int, and a high half of 0x8000 or
    // more shifted by 16 would not fit in it.
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    EXPECT_EQ(u32(0), 0x06054b50u);
    EXPECT_EQ(u16(4), 0);
    EXPECT_EQ(u16(6), 0);
    // The record holds the count twice, for this disk and for the whole archive. Both are 16-bit
    // fields, so this helper suits only archives whose count fits in them.
    EXPECT_EQ(u16(8), int(count));
    EXPECT_EQ(u16(10), int(count));
    // Size plus offset of the directory. For the archive of OnePartArchiveHasTheExactZipLayout
    // that is 51 + 41 = 92, and the file has 114 bytes.
    EXPECT_EQ(u32(12) + u32(16), bytes.size() - 22);  // the directory ends where the record starts
    // A comment length of 0 is what lets the record be found at exactly 22 bytes from the end.
    EXPECT_EQ(u16(20), 0);
    EXPECT_EQ(bytes.find(std::string("PK\x06\x07", 4)), std::string::npos);
    EXPECT_EQ(bytes.find(std::string("PK\x06\x06", 4)), std::string::npos);
}

TEST_F(ZipWriterTest, ArchivesReadBackByPythonAndUnzip) {
    const size_t block = ZipWriter::kDefaultBlockSize;
    std::vector<Part> many;
    for (int i = 0; i < 300; ++i) {
        many.push_back(
            {"xl/parts/part" + std::to_string(i) + ".xml", "<a>" + std::to_string(i) + "</a>"});
    }
    // The extra 123 bytes leave a short sixth block; the 7 below do the same for the random text
    // after three full ones.
    const std::string repeated = sheetLikeText(5 * block + 123);
    const std::string random = randomText(3 * block + 7, 1);
    // Random blocks between repetitive ones: matches reach back across block boundaries.
    const std::string mixed = repeated.substr(0, block - 10) + random.substr(0, 40000) +
                              repeated.substr(0, 2 * block) + random.substr(0, 40000);
    // A part's third value is its piece size, and leaving it out means addPart. In "two.xml" the
    // piece equals the block, so the data ends exactly on a block boundary and endPart has no
    // partial block to deal with.
    const struct {
        const char* name;
        std::vector<Part> parts;
    } cases[] = {
        {"small parts", {{"[Content_Types].xml", "<Types/>"}, {"_rels/.rels", "<Relationships/>"}}},
        {"empty parts", {{"empty.xml", ""}, {"streamed-empty.xml", "", 100}}},
        {"repetitive streamed part", {{"xl/worksheets/sheet1.xml", repeated, 1000}}},
        {"random streamed part", {{"media/noise.bin", random, 65537}}},
        {"mixed streamed part", {{"a.xml", "<a/>"}, {"mixed.xml", mixed, 7777}, {"z.xml", "<z/>"}}},
        {"part of exactly two blocks", {{"two.xml", repeated.substr(0, 2 * block), block}}},
        {"large part written whole", {{"whole.xml", repeated}}},
        {"many parts", many},
    };
    for (const auto& c : cases) {
        for (int workers : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
            // The name depends only on the worker count, so the next case overwrites these files.
            // The hashes must therefore be compared inside the case loop.
            const std::string archive = path("archive" + std::to_string(workers) + ".zip");
            writeArchive(archive, c.parts, workers);
            expectReadBack(archive, c.parts);
            expectUnzipAccepts(archive);
            expectPlainEndRecord(readFile(archive), c.parts.size());
        }
        // The workers change when and where blocks are deflated, never the bytes.
        const std::string serial = sha256(readFile(path("archive0.zip")));
        EXPECT_EQ(sha256(readFile(path("archive1.zip"))), serial) << c.name;
        EXPECT_EQ(sha256(readFile(path("archive2.zip"))), serial) << c.name;
    }
}

TEST_F(ZipWriterTest, MoreThan65534PartsGetTheZip64EndRecords) {
    std::vector<Part> parts;
    // 70000 is more than a 16-bit count can hold. The last member is "p69999" with the contents
    // "69999", which shows that the end of the directory is reached.
    for (int i = 0; i < 70000; ++i) parts.push_back({"p" + std::to_string(i), std::to_string(i)});
    const std::string archive = path("many.zip");
    writeArchive(archive, parts, 1);
    expectUnzipAccepts(archive);
    const QJsonObject read = runPython(kListScript, archive);
    EXPECT_EQ(read["names"].toArray().size(), 70000);
    EXPECT_EQ(read["last"].toString(), "69999");
    const std::string bytes = readFile(archive);
    // ZIP64 end record (56 bytes), locator (20), then the end record with its counts saturated.
    ASSERT_GT(bytes.size(), 98u);
    // Offsets from the end: 56 + 20 + 22 = 98 for the ZIP64 end record and 20 + 22 = 42 for its
    // locator.
    EXPECT_EQ(bytes.substr(bytes.size() - 98, 4), std::string("PK\x06\x06", 4));
    EXPECT_EQ(bytes.substr(bytes.size() - 42, 4), std::string("PK\x06\x07", 4));
    // Signature, two zero disk numbers, then both counts as ffff, which sends a reader to the
    // ZIP64 record. The explicit length of 12 is needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 22, 12),
              std::string("PK\x05\x06\0\0\0\0\xff\xff\xff\xff", 12));
}

// One part "hola" in "a.xml": every byte of the local header, the data, the central header and
// the end record.
TEST_F(ZipWriterTest, OnePartArchiveHasTheExactZipLayout) {
    const std::string archive = path("one.zip");
    writeArchive(archive, {{"a.xml", "hola"}}, 1);
    const std::string data("\xcb\xc8\xcf\x49\x04\x00", 6);  // "hola", raw deflate
    // Little-endian, so the value is 0x6fa0f988, the CRC that the first case of
    // FieldsPast4GiBGoToZip64Fields passes as a number.
    const std::string crc("\x88\xf9\xa0\x6f", 4);
    // Every piece with zero bytes gives its length, as a string built from the bare literal would
    // stop at the first one. A wrong length would silently drop or add bytes. The header is 14 + 4
    // + 12 = 30 bytes plus the name.
    const std::string local = std::string(
                                  "PK\x03\x04"
                                  "\x14\x00"           // version needed: 2.0
                                  "\x00\x00"           // flags
                                  "\x08\x00"           // deflate
                                  "\x00\x00\x21\x00",  // 1980-01-01 00:00
                                  14) +
                              crc +
                              std::string(
                                  "\x06\x00\x00\x00"  // compressed size
                                  "\x04\x00\x00\x00"  // size
                                  "\x05\x00"          // name length
                                  "\x00\x00",         // extra length
                                  12) +
                              "a.xml";
    const std::string central = std::string(
                                    "PK\x01\x02"
                                    "\x00\x00"  // made by: MS-DOS
                                    "\x14\x00\x00\x00\x08\x00\x00\x00\x21\x00",
                                    16) +
                                crc +
                                std::string(
                                    "\x06\x00\x00\x00\x04\x00\x00\x00\x05\x00"
                                    "\x00\x00"           // extra length
                                    "\x00\x00"           // comment length
                                    "\x00\x00"           // disk
                                    "\x00\x00"           // internal attributes
                                    "\x00\x00\x00\x00"   // external attributes
                                    "\x00\x00\x00\x00",  // local header offset
                                    26) +
                                "a.xml";
    // The offset 41 is 30 + 5 + 6: local header, name and data. The size 51 is the central
    // header's 46 bytes plus the name.
    const std::string end(
        "PK\x05\x06"
        "\x00\x00\x00\x00"
        "\x01\x00\x01\x00"  // one member
        "\x33\x00\x00\x00"  // directory size: 51
        "\x29\x00\x00\x00"  // directory offset: 41
        "\x00\x00",
        22);
    // Compared as hex so that a mismatch prints readably, zero bytes included.
    EXPECT_EQ(QByteArray::fromStdString(readFile(archive)).toHex().toStdString(),
              QByteArray::fromStdString(local + data + central + end).toHex().toStdString());
}

std::string hex(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toHex(' ').toStdString();
}

// Members and directories past 4 GiB, without writing 4 GiB: the records themselves.
TEST(ZipRecords, FieldsPast4GiBGoToZip64Fields) {
    // Stored little-endian in 8 bytes this is 00 00 00 40 01 00 00 00, the pattern to look for in
    // the expected strings.
    constexpr uint64_t k5GiB = 0x140000000;
    // Members are given as name, offset, size, compressed size and CRC. The extra field holds just
    // what was moved there: 8 bytes for an offset, 16 for the sizes, 24 for all three, in the
    // order size, compressed size, offset. Both sizes move together, even though a compressed size
    // of 0x300000 would fit in 32 bits. In the end records the locator points to 0x140000100,
    // directory offset plus size. The last case stays plain because 0xFFFFFFFE is one below the
    // marker value 0xFFFFFFFF.
    const struct {
        const char* what;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"central header, offset past 4 GiB", zip::centralHeader({"a", k5GiB, 4, 6, 0x6fa0f988}),
         "50 4b 01 02 00 00 2d 00 00 00 08 00 00 00 21 00 88 f9 a0 6f 06 00 00 00 04 00 00 00 "
         "01 00 0c 00 00 00 00 00 00 00 00 00 00 00 ff ff ff ff 61 "
         "01 00 08 00 00 00 00 40 01 00 00 00"},
        {"central header, size past 4 GiB",
         zip::centralHeader({"a", 0x10, k5GiB, 0x300000, 0x12345678}),
         "50 4b 01 02 00 00 2d 00 00 00 08 00 00 00 21 00 78 56 34 12 ff ff ff ff ff ff ff ff "
         "01 00 14 00 00 00 00 00 00 00 00 00 00 00 10 00 00 00 61 "
         "01 00 10 00 00 00 00 40 01 00 00 00 00 00 30 00 00 00 00 00"},
        {"central header, size and offset past 4 GiB",
         zip::centralHeader({"a", k5GiB, k5GiB, 0x300000, 0x12345678}),
         "50 4b 01 02 00 00 2d 00 00 00 08 00 00 00 21 00 78 56 34 12 ff ff ff ff ff ff ff ff "
         "01 00 1c 00 00 00 00 00 00 00 00 00 00 00 ff ff ff ff 61 "
         "01 00 18 00 00 00 00 40 01 00 00 00 00 00 30 00 00 00 00 00 00 00 00 40 01 00 00 00"},
        {"local header, size past 4 GiB", zip::localHeader({"a", 0, k5GiB, 0x300000, 1}, true),
         "50 4b 03 04 2d 00 00 00 08 00 00 00 21 00 01 00 00 00 ff ff ff ff ff ff ff ff "
         "01 00 14 00 61 01 00 10 00 00 00 00 40 01 00 00 00 00 00 30 00 00 00 00 00"},
        {"end records, directory past 4 GiB", zip::endRecords(3, 0x100, k5GiB),
         "50 4b 06 06 2c 00 00 00 00 00 00 00 2d 00 2d 00 00 00 00 00 00 00 00 00 "
         "03 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 "
         "00 00 00 40 01 00 00 00 "
         "50 4b 06 07 00 00 00 00 00 01 00 40 01 00 00 00 01 00 00 00 "
         "50 4b 05 06 00 00 00 00 03 00 03 00 00 01 00 00 ff ff ff ff 00 00"},
        {"end record, under 4 GiB", zip::endRecords(3, 0x100, 0xFFFFFFFE),
         "50 4b 05 06 00 00 00 00 03 00 03 00 00 01 00 00 fe ff ff ff 00 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(c.bytes), c.expected) << c.what;
}

TEST_F(ZipWriterTest, FullDiskIsAnErrorAndTheTargetStays) {
    // 3 MiB that hardly compress, so the archive outgrows even the largest limit below, 2 MiB. The
    // limits 0 and 10 already fall within the first local header.
    const std::string random = randomText(3 << 20, 2);
    for (int workers : {0, 1, 2}) {
        for (rlim_t limit : {rlim_t{0}, rlim_t{10}, rlim_t{100000}, rlim_t{2 << 20}}) {
            SCOPED_TRACE("workers " + std::to_string(workers) + " limit " + std::to_string(limit));
            const std::string target = path("datos.xlsx");
            {
                // The old file is written and closed before the limit is set, so the limit can't
                // affect it.
                QFile file(QString::fromStdString(target));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("contenido anterior");
            }
            // Stays empty if nothing is thrown, and the comparison of the message then fails.
            std::string error;
            {
                // Lives only in this scope, so that the checks below and the next round's setup
                // run without the limit.
                FileSizeLimit fault(limit);
                try {
                    writeArchive(target, {{"a.xml", "<a/>"}, {"noise.bin", random, 4096}}, workers);
                } catch (const WriteError& e) {
                    error = e.what();
                }
            }
            EXPECT_EQ(error, "Cannot save the workbook as '" + target + "': the disk is full.");
            EXPECT_EQ(readFile(target), "contenido anterior");
            // Hidden files are listed too, so a leftover temporary file would show up even if its
            // name began with a dot.
            EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"datos.xlsx"});
        }
    }
}

TEST_F(ZipWriterTest, ArchiveAbandonedInAStreamedPartLeavesTheTarget) {
    const std::string target = path("datos.xlsx");
    {
        // Destroyed in reverse order, the writer first and then the file, with no endPart, finish
        // or commit. The three blocks of text give the writer real work in hand at that moment.
        TempFile temp(target);
        ZipWriter zip(temp);
        zip.beginPart("sheet.xml");
        zip.write(sheetLikeText(3 * ZipWriter::kDefaultBlockSize));
    }
    // No target existed beforehand, so an empty directory means that neither it nor a temporary
    // file was left behind.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace writers::testing
