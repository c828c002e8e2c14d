#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

namespace test_support {

// A throwaway PostgreSQL cluster for the tests: initdb into a temporary folder, a server that
// listens only on a Unix socket in that folder, stopped and removed with this object. When the
// tests run as root the server runs as "nobody". Local connections are trusted, but for the role
// "secret" (password "secreta"), which needs its password.
class PgCluster {
  public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Empty when the cluster runs; else why it doesn't (PostgreSQL not installed, a failed start).
    const std::string& failure() const { return failure_; }
    bool running() const { return failure_.empty(); }

    // A URI for database db on the socket, as role user (the superuser by default).
    std::string uri(const std::string& db = "postgres", const std::string& user = "") const;
    // Runs SQL with psql as the superuser; the output, or a test failure with psql's message.
    std::string psql(const std::string& sql, const std::string& db = "postgres") const;
    int port() const { return port_; }
    const std::string& superuser() const { return superuser_; }

    // The one cluster of this test program, started on first use (see PgEnvironment).
    static PgCluster& shared();
    static void stopShared();

    // A TCP port of this machine that nothing listens on.
    static int freePort();

  private:
    bool run(const std::string& program, const QStringList& args, std::string* output = nullptr,
             bool asServerUser = true) const;
    void start();
    void stop();

    std::unique_ptr<QTemporaryDir> dir_;
    std::string bin_;
    std::string data_;
    std::string socket_;
    std::string superuser_ = "exceldatos";
    std::string failure_;
    int port_ = 0;
    bool started_ = false;
};

// Starts the shared cluster before the first test and stops it after the last, also when tests
// fail: add it with ::testing::AddGlobalTestEnvironment in main().
class PgEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { PgCluster::stopShared(); }
};

// In a test: skips it, with the reason, when there is no cluster.
#define REQUIRE_PG_CLUSTER()                                                                 \
    do {                                                                                     \
        if (!::test_support::PgCluster::shared().running())                                  \
            GTEST_SKIP() << "PostgreSQL: " << ::test_support::PgCluster::shared().failure(); \
    } while (0)

}  // namespace test_support
