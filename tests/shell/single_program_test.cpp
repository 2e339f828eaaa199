#include "shell/single_program.h"

#include <QDateTime>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qf {
namespace {

// Generous: a loaded machine may take its time to deliver a request.
constexpr int requestWaitMs = 30000;

using Claim = SingleProgram::Claim;

// A runtime folder of the test's own, never the user's.
class SingleProgramTest : public ::testing::Test {
protected:
    QString folder() const { return dir.path(); }

    QTemporaryDir dir;
};

TEST_F(SingleProgramTest, ALaterStartAsksTheFirstToComeForwardEachTime) {
    SingleProgram first(folder());
    ASSERT_EQ(first.claim(), Claim::Owner);
    QSignalSpy requests(&first, &SingleProgram::forwardRequested);

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        SingleProgram later(folder());
        EXPECT_EQ(later.claim(), Claim::Forwarded);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == start; }, requestWaitMs));
    }
}

TEST_F(SingleProgramTest, AfterTheProgramEndsTheNextStartOwnsThePlace) {
    {
        SingleProgram first(folder());
        ASSERT_EQ(first.claim(), Claim::Owner);
    }
    EXPECT_FALSE(QFile::exists(SingleProgram(folder()).socketPath()));
    SingleProgram next(folder());
    EXPECT_EQ(next.claim(), Claim::Owner);
    SingleProgram later(folder());
    EXPECT_EQ(later.claim(), Claim::Forwarded);
}

// A socket file bound and closed without removing it, as a process killed while listening leaves it:
// connecting to it is refused.
void leaveDeadSocket(const QString &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

// A genuine lock file whose process id is changed to one no process has: the lock of a run that died.
void leaveDeadLock(const QString &path) {
    QByteArray contents;
    {
        QLockFile lock(path);
        ASSERT_TRUE(lock.tryLock(0));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
    }
    contents = "2147483646" + contents.mid(contents.indexOf('\n'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST_F(SingleProgramTest, WhatACrashedRunLeftIsTakenOverAndTheNewOwnerIsReached) {
    const struct {
        const char *leftover;
        bool socket;
        bool lock;
        bool plainFileAtSocket;
    } cases[] = {
        {"a socket nobody listens on", true, false, false},
        {"the lock of a process that is gone", false, true, false},
        {"both", true, true, false},
        {"a plain file where the socket goes", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.leftover);
        QTemporaryDir runtime;
        const SingleProgram names(runtime.path());
        if (c.socket) leaveDeadSocket(names.socketPath());
        if (c.lock) leaveDeadLock(names.lockPath());
        if (c.plainFileAtSocket) {
            QFile file(names.socketPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }

        SingleProgram start(runtime.path());
        ASSERT_EQ(start.claim(), Claim::Owner);
        QSignalSpy requests(&start, &SingleProgram::forwardRequested);
        SingleProgram later(runtime.path());
        EXPECT_EQ(later.claim(), Claim::Forwarded);
        EXPECT_TRUE(requests.wait(requestWaitMs));
    }
}

// A live process that took the lock and never listened, an hour ago: its lock is old, not stale.
TEST_F(SingleProgramTest, AProgramThatHoldsThePlaceButNeverAnswersIsNotJoinedHoweverLongItRan) {
    SingleProgram names(folder());
    QLockFile holder(names.lockPath());
    ASSERT_TRUE(holder.tryLock(0));
    QFile lock(names.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();

    SingleProgram start(folder());
    EXPECT_EQ(start.claim(200), Claim::Unanswered);
}

TEST_F(SingleProgramTest, OnlyTheRequestItselfBringsTheProgramForward) {
    SingleProgram first(folder());
    ASSERT_EQ(first.claim(), Claim::Owner);
    QSignalSpy requests(&first, &SingleProgram::forwardRequested);

    QLocalSocket caller;
    caller.connectToServer(first.socketPath());
    ASSERT_TRUE(caller.waitForConnected(requestWaitMs));
    caller.write("come forward please\ncome\n");
    caller.write("come forward\n");
    ASSERT_TRUE(caller.waitForBytesWritten(requestWaitMs));
    ASSERT_TRUE(requests.wait(requestWaitMs));
    // Lines arrive in order: by the time the request is seen, the lines before it were read and ignored.
    EXPECT_EQ(requests.count(), 1);
}

} // namespace
} // namespace qf
