/*
 * Generates a repeatable list of made-up Spanish customers and writes it as a dBase III table, an
 * SQLite database or a CSV file. Each writer makes its own ClienteGenerator and asks it for one
 * record at a time, in order. The generator hands out UTF-8 text; the dBase writer encodes it to
 * cp1252 and pads it to fixed widths, while the other two turn the date into yyyy-mm-dd. The dBase
 * and CSV writers collect about 1 MiB between writes, and their file appears under its name only
 * at commit().
 */
#include "clientes_writer.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "data/code_page.h"

namespace {

// The draws depend on the length and order of these lists, so editing one changes the generated
// records. Entries must exist in cp1252, and two surnames with their space must fit in 40 bytes.
const char* const kNombres[] = {"José",   "María", "Ángel",  "Inés",   "Begoña", "Íñigo",
                                "Raúl",   "Sofía", "Álvaro", "Lucía",  "Nuria",  "Jesús",
                                "Mónica", "Óscar", "Ramón",  "Carmen", "Pilar",  "Joaquín"};
const char* const kApellidos[] = {"García",    "Martínez", "López",   "Sánchez", "Pérez",  "Gómez",
                                  "Fernández", "Muñoz",    "Jiménez", "Ibáñez",  "Núñez",  "Peña",
                                  "Castaño",   "Díaz",     "Álvarez", "Güell",   "Ortega", "Rubio"};
const char* const kProvincias[] = {"Madrid",  "Barcelona", "Málaga",  "Cádiz",    "León",
                                   "Ávila",   "Córdoba",   "Jaén",    "A Coruña", "Almería",
                                   "Cáceres", "Castellón", "Álava",   "Valencia", "Sevilla",
                                   "Navarra", "Guipúzcoa", "Zaragoza"};

// length and decimals each go into a single byte of the field descriptor.
struct Field {
    const char* name;
    char type;
    int length;
    int decimals;
};

class Random {
  public:
    uint32_t next() {
        // Unsigned overflow serves as the modulus 2^64. The low bits of such a generator repeat in
        // short cycles, so the result is taken from the top 31.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state_ >> 33);
    }
    template <size_t N>
    const char* pick(const char* const (&list)[N]) {
        return list[next() % N];
    }

  private:
    // The seed is fixed, so each new generator starts the same sequence.
    uint64_t state_ = 20240229;
};

// One client as the generator draws it: text in UTF-8, numbers and the date (yyyymmdd) as a
// dBase table writes them.
struct Cliente {
    std::string nif, apellidos, nombre, provincia, edad, saldo, alta;
};

// The clients in order; without extra the last three fields are not drawn (nor left empty of
// their random numbers), so the first four are the same as those of a table without them.
class ClienteGenerator {
  public:
    explicit ClienteGenerator(bool extra) : extra_(extra) {}

    Cliente next() {
        ++number_;
        Cliente c;
        char num[32];
        // The number has eight digits, 10000000 to 99999999, and with its letter the NIF fills its
        // 9 bytes. 12345678 % 23 is 14, which gives 12345678Z.
        uint32_t dni = 10000000 + rnd_.next() % 90000000;
        std::snprintf(num, sizeof num, "%08u%c", dni, "TRWAGMYFPDXBNJZSQVHLCKE"[dni % 23]);
        c.nif = num;
        // Records 1 and 7 take no random numbers for their surnames, so adding or removing a fixed
        // case shifts what is drawn after it.
        c.apellidos = number_ == 1 ? "Apellidos 1"
                      : number_ == 7
                          ? "apellidos 1"
                          : std::string(rnd_.pick(kApellidos)) + " " + rnd_.pick(kApellidos);
        c.nombre = rnd_.pick(kNombres);
        c.provincia = rnd_.pick(kProvincias);
        if (!extra_) return c;
        c.edad = std::to_string(18 + rnd_.next() % 80);
        // The cast makes the subtraction signed; amounts run from -5000.00 to 14999.99.
        std::snprintf(num, sizeof num, "%.2f",
                      (static_cast<int>(rnd_.next() % 2000000) - 500000) / 100.0);
        c.saldo = num;
        // Days stop at 28 so that the date exists in every month.
        std::snprintf(num, sizeof num, "%04u%02u%02u", 1990 + rnd_.next() % 35,
                      1 + rnd_.next() % 12, 1 + rnd_.next() % 28);
        c.alta = num;
        return c;
    }

  private:
    bool extra_;
    int64_t number_ = 0;
    Random rnd_;
};

// yyyymmdd as yyyy-mm-dd.
std::string isoDate(const std::string& date) {
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

// Fills the next length bytes of rec and moves at past them, so calls must follow the order and
// widths of the field list. Widths are in bytes, so text must already be in cp1252, where a
// character takes one. Longer text is cut; "45" aligned right in 3 bytes becomes " 45".
void put(std::string& rec, size_t& at, const std::string& text, int length, bool right) {
    std::string v = text.substr(0, static_cast<size_t>(length));
    std::string pad(static_cast<size_t>(length) - v.size(), ' ');
    rec.replace(at, static_cast<size_t>(length), right ? pad + v : v + pad);
    at += static_cast<size_t>(length);
}

std::string header(const std::vector<Field>& fields, int64_t records, int recordLength) {
    std::string h(32, '\0');
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    h[0] = 0x03;
    h[1] = static_cast<char>(tm.tm_year % 256);
    h[2] = static_cast<char>(tm.tm_mon + 1);
    h[3] = static_cast<char>(tm.tm_mday);
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>((records >> (8 * i)) & 0xFF);
    // 32 bytes of header, 32 per field and the closing 0x0D: 161 for four fields, 257 for seven,
    // stored low byte first as 01 01.
    int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
    h[8] = static_cast<char>(headerLength & 0xFF);
    h[9] = static_cast<char>(headerLength >> 8);
    h[10] = static_cast<char>(recordLength & 0xFF);
    h[11] = static_cast<char>(recordLength >> 8);
    h[29] = 0x03;
    for (const Field& f : fields) {
        std::string d(32, '\0');
        std::memcpy(d.data(), f.name, std::strlen(f.name));
        d[11] = f.type;
        d[16] = static_cast<char>(f.length);
        d[17] = static_cast<char>(f.decimals);
        h += d;
    }
    h.push_back('\x0D');
    return h;
}

}  // namespace

void writeClientes(const std::string& path, int64_t records, bool extra) {
    std::vector<Field> fields = {{"NIF", 'C', 9, 0},
                                 {"APELLIDOS", 'C', 40, 0},
                                 {"NOMBRE", 'C', 30, 0},
                                 {"PROVINCIA", 'C', 20, 0}};
    if (extra) {
        fields.push_back({"EDAD", 'N', 3, 0});
        fields.push_back({"SALDO", 'N', 12, 2});
        fields.push_back({"ALTA", 'D', 8, 0});
    }
    // Starts at 1 for the deletion flag: a record takes 100 bytes without extra and 123 with it.
    int recordLength = 1;
    for (const Field& f : fields) recordLength += f.length;

    data::CodePage cp("cp1252");
    auto text = [&](const std::string& utf8) {
        std::string bytes;
        if (!cp.encode(utf8, bytes)) throw std::runtime_error("text outside cp1252: " + utf8);
        return bytes;
    };
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("can't write " + path + ": " + out.errorString().toStdString());
    std::string buf = header(fields, records, recordLength);
    ClienteGenerator clientes(extra);
    for (int64_t i = 1; i <= records; ++i) {
        const Cliente c = clientes.next();
        // The space left in byte 0 marks the record as not deleted, so the fields start at 1.
        std::string rec(static_cast<size_t>(recordLength), ' ');
        size_t at = 1;
        put(rec, at, c.nif, 9, false);
        put(rec, at, text(c.apellidos), 40, false);
        put(rec, at, text(c.nombre), 30, false);
        put(rec, at, text(c.provincia), 20, false);
        if (extra) {
            put(rec, at, c.edad, 3, true);
            put(rec, at, c.saldo, 12, true);
            put(rec, at, c.alta, 8, false);
        }
        buf += rec;
        if (buf.size() > (1 << 20)) {
            out.write(buf.data(), static_cast<qint64>(buf.size()));
            buf.clear();
        }
    }
    buf.push_back('\x1A');
    out.write(buf.data(), static_cast<qint64>(buf.size()));
    // QSaveFile remembers a failed write and then refuses to commit, so this check covers the
    // writes above too. An exception before it leaves an older file as it was.
    if (!out.commit())
        throw std::runtime_error("can't write " + path + ": " + out.errorString().toStdString());
}

void writeClientesSqlite(const std::string& path, int64_t records) {
    const QString file = QString::fromStdString(path);
    QFile::remove(file);
    const QString connection = "clientes-writer";
    {
        // db and q must be destroyed before removeDatabase, which expects no open use of the
        // connection; the inner block sees to that.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(file);
        auto fail = [&](const QSqlError& e) {
            throw std::runtime_error("can't write " + path + ": " + e.text().toStdString());
        };
        if (!db.open()) fail(db.lastError());
        QSqlQuery q(db);
        if (!q.exec("CREATE TABLE clientes (nif TEXT, apellidos TEXT, nombre TEXT, "
                    "provincia TEXT, edad INTEGER, saldo NUMERIC(12,2), alta DATE)"))
            fail(q.lastError());
        // Without one transaction around the rows, SQLite would commit each insert by itself,
        // which is far slower.
        db.transaction();
        if (!q.prepare("INSERT INTO clientes VALUES (?, ?, ?, ?, ?, ?, ?)")) fail(q.lastError());
        ClienteGenerator clientes(true);
        for (int64_t i = 1; i <= records; ++i) {
            const Cliente c = clientes.next();
            q.bindValue(0, QString::fromStdString(c.nif));
            q.bindValue(1, QString::fromStdString(c.apellidos));
            q.bindValue(2, QString::fromStdString(c.nombre));
            q.bindValue(3, QString::fromStdString(c.provincia));
            q.bindValue(4, std::stoi(c.edad));
            q.bindValue(5, std::stod(c.saldo));
            q.bindValue(6, QString::fromStdString(isoDate(c.alta)));
            if (!q.exec()) fail(q.lastError());
        }
        if (!db.commit()) fail(db.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void writeClientesCsv(const std::string& path, int64_t records) {
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("can't write " + path + ": " + out.errorString().toStdString());
    ClienteGenerator clientes(true);
    std::string buf;
    for (int64_t i = 1; i <= records; ++i) {
        const Cliente c = clientes.next();
        // No entry of the name lists has a comma, a quote or a line break, so fields go out
        // unquoted; a new entry must keep to that.
        buf += c.nif + ',' + c.apellidos + ',' + c.nombre + ',' + c.provincia + ',' + c.edad + ',' +
               c.saldo + ',' + isoDate(c.alta) + '\n';
        if (buf.size() > (1 << 20)) {
            out.write(buf.data(), static_cast<qint64>(buf.size()));
            buf.clear();
        }
    }
    out.write(buf.data(), static_cast<qint64>(buf.size()));
    if (!out.commit())
        throw std::runtime_error("can't write " + path + ": " + out.errorString().toStdString());
}
