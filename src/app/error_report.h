#pragma once

#include <QString>

#include <exception>

namespace qf {

class StorageError;

// What the error panel tells the writer about a failure, and whether the workspace folder is at fault:
// then the panel asks to fix its access and offers to choose it again.
struct ErrorReport {
    QString text;
    bool offersFolder = false;
};

ErrorReport errorReport(const StorageError &error);
ErrorReport errorReport(const QString &text);
ErrorReport errorReport(std::exception_ptr failure);

// One plain sentence for a host's failure text about the file or folder at `path` (relative to the
// workspace, or empty when none is known), saying what to do; texts it does not know stay as they are.
ErrorReport explainFailure(const QString &hostText, const QString &path);

// A storage failure whose remedy is to choose the workspace folder again.
bool needsFolder(std::exception_ptr failure);

} // namespace qf
