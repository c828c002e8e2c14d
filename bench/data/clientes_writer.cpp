#include "clientes_writer.h"

#include <QSaveFile>

#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "data/code_page.h"

namespace {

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

struct Field {
    const char* name;
    char type;
    int length;
    int decimals;
};

class Random {
  public:
    uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state_ >> 33);
    }
    template <size_t N>
    const char* pick(const char* const (&list)[N]) {
        return list[next() % N];
    }

  private:
    uint64_t state_ = 20240229;
};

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
    Random rnd;
    char num[32];
    for (int64_t i = 1; i <= records; ++i) {
        std::string rec(static_cast<size_t>(recordLength), ' ');
        size_t at = 1;
        uint32_t dni = 10000000 + rnd.next() % 90000000;
        std::snprintf(num, sizeof num, "%08u%c", dni, "TRWAGMYFPDXBNJZSQVHLCKE"[dni % 23]);
        put(rec, at, num, 9, false);
        std::string apellidos =
            i == 1   ? "Apellidos 1"
            : i == 7 ? "apellidos 1"
                     : std::string(rnd.pick(kApellidos)) + " " + rnd.pick(kApellidos);
        put(rec, at, text(apellidos), 40, false);
        put(rec, at, text(rnd.pick(kNombres)), 30, false);
        put(rec, at, text(rnd.pick(kProvincias)), 20, false);
        if (extra) {
            put(rec, at, std::to_string(18 + rnd.next() % 80), 3, true);
            std::snprintf(num, sizeof num, "%.2f",
                          (static_cast<int>(rnd.next() % 2000000) - 500000) / 100.0);
            put(rec, at, num, 12, true);
            std::snprintf(num, sizeof num, "%04u%02u%02u", 1990 + rnd.next() % 35,
                          1 + rnd.next() % 12, 1 + rnd.next() % 28);
            put(rec, at, num, 8, false);
        }
        buf += rec;
        if (buf.size() > (1 << 20)) {
            out.write(buf.data(), static_cast<qint64>(buf.size()));
            buf.clear();
        }
    }
    buf.push_back('\x1A');
    out.write(buf.data(), static_cast<qint64>(buf.size()));
    if (!out.commit())
        throw std::runtime_error("can't write " + path + ": " + out.errorString().toStdString());
}
