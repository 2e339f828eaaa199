#pragma once

#include "shell/platform/host_result.h"

#include <filesystem>
#include <system_error>

// The file operations under the workspace commands, on paths already resolved and confined.
namespace qf::workspace_io {

std::filesystem::path toPath(const QString &path); // UTF-8 file names, whatever the locale
QString fromPath(const std::filesystem::path &path);

// "No such file or directory (os error 2)": the system's description and its number.
QString osErrorText(const std::error_code &error);
HostError osError(const std::error_code &error);
HostError osError(int errnoValue);

// The whole file as it lies on disk.
HostResult<QByteArray> readBytes(const std::filesystem::path &path);

// The whole file as text; content that is not valid UTF-8 is refused.
HostResult<QString> readText(const std::filesystem::path &path);

// Replaces the file with exactly `contents`, or leaves the old file as it was and answers why.
HostStatus replaceFile(const std::filesystem::path &target, const QString &contents);
// The same for a text already encoded as UTF-8, such as a record laid out straight into bytes.
HostStatus replaceFile(const std::filesystem::path &target, const QByteArray &bytes);

HostStatus appendToFile(const std::filesystem::path &target, const QString &text);

HostStatus removeFile(const std::filesystem::path &path); // a missing file is an error
HostStatus renamePath(const std::filesystem::path &from, const std::filesystem::path &to);
HostStatus makeFolders(const std::filesystem::path &path); // with every folder above it

} // namespace qf::workspace_io
