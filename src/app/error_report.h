#pragma once

#include <QString>

#include <exception>

namespace qf {

class StorageError;

// What the error panel tells the writer about a failure, and whether choosing the workspace folder
// again could help.
struct ErrorReport {
    QString text;
    bool offersFolder = false;
};

ErrorReport errorReport(const StorageError &error);
ErrorReport errorReport(const QString &text);
ErrorReport errorReport(std::exception_ptr failure);

// A storage failure whose remedy is to choose the workspace folder again.
bool needsFolder(std::exception_ptr failure);

} // namespace qf
