// gen_clientes --records N [--extra] OUT.dbf
// gen_clientes --records N OUT.sqlite | OUT.csv: the same records as with --extra, as an SQLite
// database, or as CSV for a database's bulk load.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "clientes_writer.h"

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int main(int argc, char** argv) {
    int64_t records = 50;
    bool extra = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--records" && i + 1 < argc)
            records = std::atoll(argv[++i]);
        else if (a == "--extra")
            extra = true;
        else if (!a.empty() && a[0] != '-' && out.empty())
            out = a;
        else
            out.clear(), i = argc;
    }
    if (out.empty() || records < 0 || records > 0xFFFFFFFFLL) {
        std::fprintf(stderr,
                     "usage: gen_clientes --records N [--extra] OUT.dbf | OUT.sqlite | OUT.csv\n");
        return 2;
    }
    try {
        if (endsWith(out, ".sqlite"))
            writeClientesSqlite(out, records);
        else if (endsWith(out, ".csv"))
            writeClientesCsv(out, records);
        else
            writeClientes(out, records, extra);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_clientes: %s\n", e.what());
        return 1;
    }
    return 0;
}
