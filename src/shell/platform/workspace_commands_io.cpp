#include "shell/platform/workspace_commands_io.h"

#include "shell/platform/file_faults.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qf::workspace_io {
namespace {

namespace fs = std::filesystem;

class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closing can report a write the system deferred, so a writer asks for the answer.
    int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

// Writes every byte, repeating a write the system interrupted or cut short.
HostStatus writeAll(int fd, const QByteArray &bytes) {
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    if (const int fault = file_faults::faultFor(file_faults::Step::Write)) return osError(fault);
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return osError(errno);
        }
        next += written;
        left -= written;
    }
    return Done{};
}

HostResult<QString> decodeUtf8(const QByteArray &bytes) {
    // A byte-order mark is content like any other character: kept, so the text round-trips.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return HostError{QStringLiteral("stream did not contain valid UTF-8")};
    return text;
}

// Flushes the file's bytes to the device.
HostStatus syncFile(int fd) {
    if (const int fault = file_faults::faultFor(file_faults::Step::Sync)) return osError(fault);
    if (::fsync(fd) != 0) return osError(errno);
    return Done{};
}

// Writes a new file (or empties one) and flushes it to the device. A link in its place is refused,
// so the write cannot be carried outside the workspace. A file left half written is removed.
HostStatus writeDurably(const fs::path &path, const QByteArray &bytes) {
    FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!file.isOpen()) return osError(errno);
    HostStatus status = writeAll(file.fd(), bytes);
    if (status) status = syncFile(file.fd());
    if (file.close() != 0 && status) status = osError(errno);
    if (!status) ::unlink(path.c_str());
    return status;
}

// Best effort: the new text is already in place, so a failure here is not reported.
void flushToDevice(const fs::path &path) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.isOpen()) ::fsync(file.fd());
}

// A plain file that already holds exactly these bytes. Rewriting it would change nothing but cost
// three flushes to the device; and it needs no flush either, as it was flushed when it was written.
bool alreadyHolds(const fs::path &target, const QByteArray &bytes) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != bytes.size()) return false;
    const auto current = readBytes(target);
    return current && current.value() == bytes;
}

HostError roundTripFailed() { return HostError{QStringLiteral("temporary write did not round-trip")}; }

fs::path temporaryFor(const fs::path &target) {
    const std::string name = target.filename().string();
    const bool hasName = !name.empty() && name != "." && name != "..";
    return target.parent_path() / ((hasName ? name : std::string("file")) + ".tmp");
}

} // namespace

fs::path toPath(const QString &path) { return fs::path(path.toStdString()); }

QString fromPath(const fs::path &path) { return QString::fromStdString(path.string()); }

QString osErrorText(const std::error_code &error) {
    return QString::fromStdString(error.message()) + QStringLiteral(" (os error %1)").arg(error.value());
}

HostError osError(const std::error_code &error) { return HostError{osErrorText(error)}; }

HostError osError(int errnoValue) { return osError(std::error_code(errnoValue, std::system_category())); }

HostResult<QByteArray> readBytes(const fs::path &path) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) return osError(errno);
    QByteArray bytes;
    struct stat info {};
    if (::fstat(file.fd(), &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(qsizetype(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return osError(errno);
        }
        if (got == 0) return bytes;
        bytes.append(buffer, qsizetype(got));
    }
}

HostResult<QString> readText(const fs::path &path) {
    auto bytes = readBytes(path);
    if (!bytes) return failureOf(bytes);
    return decodeUtf8(bytes.value());
}

// The new text goes to a temporary file beside the target, is read back and compared, and only then
// takes the target's name. The rename is atomic: whatever fails, the target holds the old text or the
// new one, never a mixture.
HostStatus replaceFile(const fs::path &target, const QString &contents) {
    // A lone surrogate has no UTF-8 form: the file would not give back the text.
    if (!contents.isValidUtf16()) return roundTripFailed();
    return replaceFile(target, contents.toUtf8());
}

HostStatus replaceFile(const fs::path &target, const QByteArray &bytes) {
    if (alreadyHolds(target, bytes)) return Done{};
    const fs::path temporary = temporaryFor(target);
    if (auto written = writeDurably(temporary, bytes); !written) return written;

    // The bytes of a valid text stand for it exactly, so comparing them needs no decoding.
    auto readBack = readBytes(temporary);
    if (!readBack) return failureOf(readBack);
    if (readBack.value() != bytes) {
        ::unlink(temporary.c_str());
        return roundTripFailed();
    }
    if (HostStatus renamed = renamePath(temporary, target); !renamed) {
        ::unlink(temporary.c_str());
        return renamed;
    }

    flushToDevice(target);
    flushToDevice(target.parent_path()); // makes the rename itself durable
    return Done{};
}

HostStatus appendToFile(const fs::path &target, const QString &text) {
    FileHandle file(::open(target.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!file.isOpen()) return osError(errno);
    QByteArray bytes = text.toUtf8();
    const off_t end = ::lseek(file.fd(), 0, SEEK_END);
    char last = '\n';
    if (end > 0 && ::pread(file.fd(), &last, 1, end - 1) == 1 && last != '\n') bytes.prepend('\n');

    HostStatus status = writeAll(file.fd(), bytes);
    if (status) status = syncFile(file.fd());
    if (file.close() != 0 && status) status = osError(errno);
    return status;
}

HostStatus renamePath(const fs::path &from, const fs::path &to) {
    if (const int fault = file_faults::faultFor(file_faults::Step::Rename)) return osError(fault);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return osError(ec);
    return Done{};
}

HostStatus makeFolders(const fs::path &path) {
    if (const int fault = file_faults::faultFor(file_faults::Step::MakeFolder)) return osError(fault);
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return osError(ec);
    return Done{};
}

HostStatus removeFile(const fs::path &path) {
    if (::unlink(path.c_str()) != 0) return osError(errno);
    return Done{};
}

} // namespace qf::workspace_io
