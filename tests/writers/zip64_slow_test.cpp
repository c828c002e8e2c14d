// A member past 4 GiB, really written: ZIP64 fields in its local and central headers.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "file_readers.h"
#include "temp_file.h"
#include "zip_writer.h"

namespace writers::testing {
namespace {

// Writes a three-member archive through TempFile and ZipWriter, then checks it from three sides:
// Python's zipfile, unzip, and the raw bytes of the big member's local header. The constant is
// 4294979641 bytes, just more than a 32-bit size field can hold. Finish and commit must both have
// run before the readers open the path. The small members on either side show that offsets before
// and after the big one still hold.
constexpr uint64_t kBigSize = (uint64_t{1} << 32) + 12345;

// CRCs checked by testzip; the sizes and the small members on either side of the big one.
constexpr const char* kScript = R"(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    big = z.getinfo("xl/worksheets/sheet1.xml")
    print(json.dumps({"bad": bad, "size": big.file_size, "names": z.namelist(),
                      "first": z.read("a.xml").decode(), "last": z.read("z.xml").decode()}))
)";

// Goes from the highest byte down, so 2d 00 gives 45. The uint8_t cast stops bytes from 0x80 up
// from being sign-extended. There is no bounds check: at + size must lie within bytes.
uint64_t little(const std::string& bytes, size_t at, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + i]);
    return v;
}

TEST(Zip64, MemberOver4GiBIsReadBackByPythonAndUnzip) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("big.zip").toStdString();
    {
        TempFile temp(path);
        ZipWriter zip(temp, 1);
        zip.addPart("a.xml", "<a/>");
        zip.beginPart("xl/worksheets/sheet1.xml");
        std::string chunk;
        while (chunk.size() < (1 << 20)) chunk += "<row><c><v>1</v></c></row>";
        uint64_t written = 0;
        while (written < kBigSize) {
            // The last write is cut so the total is exactly kBigSize, even in the middle of a row;
            // only size and CRC matter here.
            const auto size =
                static_cast<size_t>(std::min<uint64_t>(chunk.size(), kBigSize - written));
            zip.write(std::string_view(chunk).substr(0, size));
            written += size;
        }
        zip.endPart();
        zip.addPart("z.xml", "<z/>");
        zip.finish();
        temp.commit();
    }
    QProcess python;
    python.start("/usr/bin/python3", {"-c", kScript, QString::fromStdString(path)});
    ASSERT_TRUE(python.waitForFinished(600000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // Python's None arrives as null. If the output was no JSON, the key is missing, which counts
    // as undefined and fails here too.
    EXPECT_TRUE(read["bad"].isNull());
    EXPECT_EQ(read["size"].toInteger(), qint64(kBigSize));
    EXPECT_EQ(read["first"].toString(), "<a/>");
    EXPECT_EQ(read["last"].toString(), "<z/>");

    QProcess unzip;
    unzip.start("unzip", {"-tqq", QString::fromStdString(path)});
    ASSERT_TRUE(unzip.waitForFinished(600000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();

    // The big member's local header: version 4.5, both sizes in its ZIP64 field.
    const std::string bytes = readFile(path);
    // Bytes 18 to 21 hold the first member's compressed size. With 6 bytes of data the next header
    // starts at 41, provided the first has no extra field.
    const size_t local = 30 + 5 + little(bytes, 18, 4);  // after "a.xml"
    ASSERT_EQ(little(bytes, local, 4), 0x04034b50u);
    EXPECT_EQ(little(bytes, local + 4, 2), 45u);
    EXPECT_EQ(little(bytes, local + 18, 4), 0xFFFFFFFFu);
    EXPECT_EQ(little(bytes, local + 22, 4), 0xFFFFFFFFu);
    // 20 is a 4-byte field header plus two 8-byte sizes, the uncompressed one first.
    EXPECT_EQ(little(bytes, local + 28, 2), 20u);
    const size_t extra = local + 30 + std::string("xl/worksheets/sheet1.xml").size();
    EXPECT_EQ(little(bytes, extra, 2), 1u);
    EXPECT_EQ(little(bytes, extra + 2, 2), 16u);
    EXPECT_EQ(little(bytes, extra + 4, 8), kBigSize);
    // The archive itself stays small: no ZIP64 end records.
    EXPECT_EQ(bytes.find(std::string("PK\x06\x06", 4)), std::string::npos);
}

}  // namespace
}  // namespace writers::testing
