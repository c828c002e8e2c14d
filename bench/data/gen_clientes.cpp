// gen_clientes --records N [--extra] OUT.dbf
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "clientes_writer.h"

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
        std::fprintf(stderr, "usage: gen_clientes --records N [--extra] OUT.dbf\n");
        return 2;
    }
    try {
        writeClientes(out, records, extra);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_clientes: %s\n", e.what());
        return 1;
    }
    return 0;
}
