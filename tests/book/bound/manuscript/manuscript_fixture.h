#pragma once

#include "book/bound/manuscript/manuscript_sample.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Helpers of the tests that read the manuscript exports back with outside tools.
namespace qf::test {

// Runs a program to its end; answers what it printed, failing the test when it did not end well.
inline QString runTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(120'000);
    EXPECT_TRUE(ended) << program.toStdString() << " did not end (scripts/install-deps.sh installs it)";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Writes the bytes into the folder under the name and answers the path.
inline QString fileIn(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The path of a reader script beside the tests.
inline QString readerScript(const QString &name) { return QStringLiteral(QUIREFOLD_EXPORT_READERS "/") + name; }

} // namespace qf::test
