// The program itself, started more than once in folders of the test's own: never a real user's runtime or
// data folder.
#include "program_path.h"
#include "shell/main_window.h"
#include "shell/single_program.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qf {
namespace {

// Generous: two cores shared with other builds may take long to start a program.
constexpr int startWaitMs = 120000;

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        for (const char *folder : {"runtime", "data", "config", "cache"}) QDir(home.path()).mkdir(folder);
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        for (const auto &program : programs)
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(startWaitMs);
            }
    }

    QString runtime() const { return home.path() + QStringLiteral("/runtime"); }
    QString socketPath() const { return SingleProgram(runtime()).socketPath(); }

    QProcess &start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto &program = *programs.emplace_back(std::make_unique<QProcess>());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUIREFOLD_PROGRAM), {});
        return program;
    }

    static bool ended(QProcess &program) {
        return QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, startWaitMs);
    }

    // Someone listens on the program's socket now.
    bool listening() const {
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        return probe.waitForConnected(startWaitMs);
    }
    bool reachable() const { return QTest::qWaitFor([&] { return listening(); }, startWaitMs); }

    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> programs;
};

TEST_F(ProgramStartTest, ASecondStartBringsTheRunningWindowForwardAndEndsWithoutAWindow) {
    // The running program, wired as the program wires it.
    SingleProgram running(runtime());
    ASSERT_EQ(running.claim(), SingleProgram::Claim::Owner);
    MainWindow window;
    QObject::connect(&running, &SingleProgram::forwardRequested, &window, &MainWindow::comeForward);
    window.showMinimized();

    QProcess &second = start();
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, startWaitMs));
    // A program that had a window keeps where it stood when it ends; this one kept nothing.
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/data")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

TEST_F(ProgramStartTest, OneProgramRunsAndACrashedOneDoesNotBlockTheNextStart) {
    QProcess &first = start();
    ASSERT_TRUE(reachable()) << first.readAllStandardError().toStdString();

    QProcess &second = start();
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // Killed as a crash ends it: its lock and socket stay behind.
    first.kill();
    ASSERT_TRUE(ended(first));
    ASSERT_TRUE(QFile::exists(socketPath()));
    ASSERT_FALSE(listening());

    QProcess &third = start();
    ASSERT_TRUE(reachable()) << third.readAllStandardError().toStdString();
    EXPECT_EQ(third.state(), QProcess::Running);
    QProcess &fourth = start();
    ASSERT_TRUE(ended(fourth));
    EXPECT_EQ(fourth.exitCode(), 0) << fourth.readAllStandardError().toStdString();
    EXPECT_EQ(third.state(), QProcess::Running);
}

} // namespace
} // namespace qf
