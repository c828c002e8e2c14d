// The PostgreSQL client's functions the queries call, loaded with the client library the first
// time one is called: a program that reads no PostgreSQL source never loads libpq and the
// libraries it needs. The connection itself is Qt's PostgreSQL driver's, which loads libpq too.
// The definitions are hidden, so that they never stand in for the library's own in the driver.
#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "automation/translation.h"

#pragma GCC visibility push(hidden)
#include <libpq-fe.h>

namespace {

// The name carries the major version, so the runtime library is enough and the development link
// libpq.so is not needed.
constexpr const char* kLibrary = "libpq.so.5";

// Opens the library on the first call and hands the same handle to later ones. The handle is never
// closed, because the pointers that resolve gives out point into the library. A failed load leaves
// it null, so the next call tries again.
void* library() {
    static void* handle = nullptr;
    if (!handle) {
        // RTLD_NOW binds all the library's symbols here, so one that can't be bound fails with a
        // message instead of ending the program at a later call. If libpq is already loaded,
        // dlopen returns that same copy, not a second one.
        handle = dlopen(kLibrary, RTLD_NOW | RTLD_GLOBAL);
        if (!handle)
            throw std::runtime_error(automation::arg(
                EXCELDATOS_TR("data", "The PostgreSQL client library cannot be loaded: %1"),
                {dlerror()}));
    }
    return handle;
}

// F is a function type, not a pointer: the macro passes decltype(name), so the result has exactly
// the signature libpq-fe.h declares.
template <class F>
F* resolve(const char* name) {
    // The lookup goes through the library's handle, not the program's global symbols, so it finds
    // the library's function and not the wrapper of the same name, which would call itself.
    void* f = dlsym(library(), name);
    if (!f)
        throw std::runtime_error(automation::arg(
            EXCELDATOS_TR("data", "The PostgreSQL client library lacks %1"), {name}));
    // dlsym returns an object pointer; POSIX lets it be converted to a function pointer.
    return reinterpret_cast<F*>(f);
}

}  // namespace

// A function of the client with its parameters and the names it passes them on by.
#define EXCELDATOS_LIBPQ(Result, name, params, args)              \
    Result name params {                                          \
        static auto* const real = resolve<decltype(name)>(#name); \
        return real args;                                         \
    }

// Each line below defines a wrapper under libpq's own name. Its first call looks the function up
// and keeps the pointer in a static; later calls go straight through. If the lookup throws, the
// static stays unset and the next call looks again, so a first call can throw std::runtime_error
// where libpq itself would not. Parameters and arguments are in parentheses because their commas
// would otherwise split the macro's arguments.
EXCELDATOS_LIBPQ(void, PQclear, (PGresult * res), (res))
EXCELDATOS_LIBPQ(PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query))
EXCELDATOS_LIBPQ(ExecStatusType, PQresultStatus, (const PGresult* res), (res))
EXCELDATOS_LIBPQ(char*, PQresultErrorField, (const PGresult* res, int fieldcode), (res, fieldcode))
EXCELDATOS_LIBPQ(int, PQntuples, (const PGresult* res), (res))
EXCELDATOS_LIBPQ(PGresult*, PQexecPrepared,
                 (PGconn * conn, const char* stmtName, int nParams, const char* const* paramValues,
                  const int* paramLengths, const int* paramFormats, int resultFormat),
                 (conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat))
EXCELDATOS_LIBPQ(PGresult*, PQprepare,
                 (PGconn * conn, const char* stmtName, const char* query, int nParams,
                  const Oid* paramTypes),
                 (conn, stmtName, query, nParams, paramTypes))
EXCELDATOS_LIBPQ(const char*, PQparameterStatus, (const PGconn* conn, const char* paramName),
                 (conn, paramName))
EXCELDATOS_LIBPQ(char*, PQfname, (const PGresult* res, int field_num), (res, field_num))
EXCELDATOS_LIBPQ(char*, PQerrorMessage, (const PGconn* conn), (conn))
EXCELDATOS_LIBPQ(PGTransactionStatusType, PQtransactionStatus, (const PGconn* conn), (conn))
EXCELDATOS_LIBPQ(int, PQsocket, (const PGconn* conn), (conn))
EXCELDATOS_LIBPQ(int, PQsendQuery, (PGconn * conn, const char* query), (conn, query))
EXCELDATOS_LIBPQ(char*, PQresultErrorMessage, (const PGresult* res), (res))
EXCELDATOS_LIBPQ(int, PQnfields, (const PGresult* res), (res))
EXCELDATOS_LIBPQ(int, PQisBusy, (PGconn * conn), (conn))
EXCELDATOS_LIBPQ(char*, PQgetvalue, (const PGresult* res, int tup_num, int field_num),
                 (res, tup_num, field_num))
EXCELDATOS_LIBPQ(int, PQgetlength, (const PGresult* res, int tup_num, int field_num),
                 (res, tup_num, field_num))
EXCELDATOS_LIBPQ(int, PQgetisnull, (const PGresult* res, int tup_num, int field_num),
                 (res, tup_num, field_num))
EXCELDATOS_LIBPQ(PGresult*, PQgetResult, (PGconn * conn), (conn))
EXCELDATOS_LIBPQ(PGcancel*, PQgetCancel, (PGconn * conn), (conn))
EXCELDATOS_LIBPQ(Oid, PQftype, (const PGresult* res, int field_num), (res, field_num))
EXCELDATOS_LIBPQ(void, PQfreemem, (void* ptr), (ptr))
EXCELDATOS_LIBPQ(void, PQfreeCancel, (PGcancel * cancel), (cancel))
EXCELDATOS_LIBPQ(int, PQfmod, (const PGresult* res, int field_num), (res, field_num))
EXCELDATOS_LIBPQ(PGresult*, PQdescribePrepared, (PGconn * conn, const char* stmt), (conn, stmt))
EXCELDATOS_LIBPQ(int, PQconsumeInput, (PGconn * conn), (conn))
EXCELDATOS_LIBPQ(PQconninfoOption*, PQconninfoParse, (const char* conninfo, char** errmsg),
                 (conninfo, errmsg))
EXCELDATOS_LIBPQ(void, PQconninfoFree, (PQconninfoOption * connOptions), (connOptions))
EXCELDATOS_LIBPQ(char*, PQcmdTuples, (PGresult * res), (res))
EXCELDATOS_LIBPQ(int, PQcancel, (PGcancel * cancel, char* errbuf, int errbufsize),
                 (cancel, errbuf, errbufsize))

#pragma GCC visibility pop
