/*
 * Sets up a private PostgreSQL server for the tests and removes it afterwards. Starting goes
 * through fixed steps: find the programs, make the folder, run initdb, write the access rules,
 * start the server, add a role. The first step that fails stores its reason in failure_ and ends
 * the start, and running() is judged by that text. The server's programs and psql are all launched
 * by run(), which needs bin_ and dir_ to be set.
 */
#include "pg_cluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace test_support {

namespace {

// A static inside a function is built on first use. If stopShared() was never called, the cluster
// is still stopped when the program exits.
std::unique_ptr<PgCluster>& sharedCluster() {
    static std::unique_ptr<PgCluster> cluster;
    return cluster;
}

// The bin folder of the newest PostgreSQL installed; empty when there is none.
std::string findBin() {
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compares the folder names as numbers, newest first: as text "9.6" would come before "16". A
    // name that isn't a number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
    for (const QString& v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        // A version's folder may hold client programs alone, so the search goes on to an older
        // version until it finds initdb.
        if (QFile::exists(bin + QStringLiteral("/initdb"))) return bin.toStdString();
    }
    return {};
}

std::string text(const QByteArray& bytes) {
    return bytes.toStdString();
}

}  // namespace

PgCluster::PgCluster() {
    start();
}

PgCluster::~PgCluster() {
    stop();
}

PgCluster& PgCluster::shared() {
    // A cluster that failed to start is kept too, so later tests get the same reason at once
    // instead of trying again. After stopShared() the next call starts a new one.
    if (!sharedCluster()) sharedCluster() = std::make_unique<PgCluster>();
    return *sharedCluster();
}

void PgCluster::stopShared() {
    sharedCluster().reset();
}

int PgCluster::freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    // The address still has port 0, which makes the kernel pick a free port; getsockname then
    // tells which one. If either call fails, the result is 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Runs a program of the server's bin folder, as "nobody" when we are root.
bool PgCluster::run(const std::string& program, const QStringList& args, std::string* output,
                    bool asServerUser) const {
    QString exe = QString::fromStdString(bin_ + "/" + program);
    QStringList argv = args;
    // initdb and the server refuse to run as root. setpriv takes on the ids of nobody and then
    // runs the program, as in "setpriv --reuid=... --regid=... --clear-groups .../initdb -D ...".
    // start() has checked that this user exists before the first call.
    if (asServerUser && ::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        argv = QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                           QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                           QStringLiteral("--clear-groups"), exe} +
               args;
        exe = QStringLiteral("setpriv");
    }
    QProcess p;
    // The user nobody may have no access to the folder the tests were started in, but the
    // temporary folder is its own.
    p.setWorkingDirectory(dir_->path());
    // Error messages join the normal output, so that the caller's failure text includes them.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, argv);
    const bool ok =
        p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output) *output = text(p.readAll());
    return ok;
}

void PgCluster::start() {
    bin_ = findBin();
    if (bin_.empty()) {
        failure_ = "not installed (no /usr/lib/postgresql/*/bin/initdb); `make deps` installs it";
        return;
    }
    dir_ = std::make_unique<QTemporaryDir>();
    if (!dir_->isValid()) {
        failure_ = "no temporary folder";
        return;
    }
    // The temporary folder is open to its owner alone, so it must change hands before initdb,
    // running as nobody, can create the data folder in it.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody ||
            ::chown(dir_->path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            failure_ = "can't give the temporary folder to the user nobody";
            return;
        }
    }
    data_ = dir_->filePath(QStringLiteral("data")).toStdString();
    socket_ = dir_->path().toStdString();
    std::string out;
    // -N skips waiting for the files to reach the disk, which a cluster that is thrown away can do
    // without. The fixed locale and encoding keep sorting and text independent of the machine's
    // settings.
    if (!run("initdb",
             {QStringLiteral("-D"), QString::fromStdString(data_), QStringLiteral("-U"),
              QString::fromStdString(superuser_), QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
              QStringLiteral("-N")},
             &out)) {
        failure_ = "initdb failed: " + out;
        return;
    }
    QFile hba(QString::fromStdString(data_ + "/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure_ = "can't write pg_hba.conf";
        return;
    }
    // PostgreSQL applies the first line that matches, so the one for the role secret must stand
    // before the one for all. The file is written before the server starts, as it is read at
    // startup.
    hba.write("local all secret scram-sha-256\nlocal all all trust\n");
    hba.close();
    port_ = freePort();
    // With no addresses to listen on, the port only forms part of the socket's file name: port
    // 54321 gives ".s.PGSQL.54321" in the folder. Clients still have to name it.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses=''")
                                .arg(QString::fromStdString(socket_))
                                .arg(port_);
    // -w returns only once the server accepts connections, which the psql call at the end of the
    // start relies on.
    if (!run("pg_ctl",
             {QStringLiteral("-D"), QString::fromStdString(data_), QStringLiteral("-l"),
              dir_->filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
              QStringLiteral("-o"), options, QStringLiteral("start")},
             &out)) {
        failure_ = "pg_ctl start failed: " + out;
        QFile log(dir_->filePath(QStringLiteral("server.log")));
        // The server writes its own reason to the log, so the log is added to what pg_ctl printed.
        if (log.open(QIODevice::ReadOnly)) failure_ += text(log.readAll());
        return;
    }
    started_ = true;
    psql("CREATE ROLE secret LOGIN PASSWORD 'secreta'");
}

// Immediate mode skips the orderly shutdown, since the data is about to be deleted. The server has
// to stop before the folder goes, because its data is there and run() works in it. After a failed
// start only the folder is removed.
void PgCluster::stop() {
    if (started_)
        run("pg_ctl", {QStringLiteral("-D"), QString::fromStdString(data_), QStringLiteral("-m"),
                       QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    started_ = false;
    dir_.reset();
}

std::string PgCluster::uri(const std::string& db, const std::string& user) const {
    // The slashes of the folder would end the host part of the URI, so "/tmp/x" is written as
    // "%2Ftmp%2Fx"; libpq decodes it and takes a host that starts with a slash as a socket folder.
    // The role and database names go in unencoded, so they must be plain.
    const QString host =
        QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(socket_)));
    return "postgresql://" + (user.empty() ? superuser_ : user) + "@" + host.toStdString() + ":" +
           std::to_string(port_) + "/" + db;
}

std::string PgCluster::psql(const std::string& sql, const std::string& db) const {
    std::string out;
    // Runs as the tests' own user, since the database role comes from the URI. -X ignores a
    // personal psqlrc, and -A with -t leaves bare values: "SELECT 1" returns "1" and a line break.
    const bool ok =
        run("psql",
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
             QString::fromStdString(uri(db)), QStringLiteral("-c"), QString::fromStdString(sql)},
            &out, false);
    EXPECT_TRUE(ok) << "psql: " << out << "\nfor: " << sql;
    return out;
}

}  // namespace test_support
