#include "shell/builtin_fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QList>
#include <QResource>
#include <QStringList>
#include <QtDebug>

#include <atomic>

namespace qf {

namespace {

// Every face the interface, the library and the paper may draw with, whichever typeface is chosen.
const QStringList firstFaces = {
    QStringLiteral("PT_Sans-Web-Regular.ttf"),        QStringLiteral("PT_Sans-Web-Bold.ttf"),
    QStringLiteral("PT_Sans-Narrow-Web-Regular.ttf"), QStringLiteral("PT_Sans-Narrow-Web-Bold.ttf"),
    QStringLiteral("OldStandard-Regular.ttf"),        QStringLiteral("OldStandard-Bold.ttf"),
    QStringLiteral("CourierPrime-Regular.ttf"),       QStringLiteral("CourierPrime-Bold.ttf"),
    QStringLiteral("Tinos-Regular.ttf"),              QStringLiteral("Tinos-Bold.ttf"),
    QStringLiteral("AnonymousPro-Regular.ttf"),       QStringLiteral("PTMono-Regular.ttf"),
};
const QStringList laterFaces = {QStringLiteral("PT_Sans-Web-Italic.ttf"), QStringLiteral("OldStandard-Italic.ttf")};

// Unpacked straight from the resource: reading it as a file would copy every font once more.
QByteArray unpack(const QString &file) { return QResource(QStringLiteral(":/assets/fonts/") + file).uncompressedData(); }

void load(const QString &file, const QByteArray &data) {
    if (QFontDatabase::addApplicationFontFromData(data) < 0) qWarning() << "cannot load the built-in font" << file;
}

} // namespace

// Two workers take the faces in list order, so the first ones arrive first and are loaded while the later
// ones are still being unpacked.
struct BuiltinFonts::Unpacking {
    std::vector<std::promise<QByteArray>> unpacked{size_t(firstFaces.size())};
    std::vector<std::future<QByteArray>> arriving;
    std::atomic<qsizetype> next = 0;
    std::future<void> workers[2];

    Unpacking() {
        for (std::promise<QByteArray> &face : unpacked) arriving.push_back(face.get_future());
        const auto work = [this] {
            for (qsizetype i; (i = next++) < firstFaces.size();) unpacked[size_t(i)].set_value(unpack(firstFaces[i]));
        };
        for (std::future<void> &worker : workers) worker = std::async(std::launch::async, work);
    }
};

BuiltinFonts::BuiltinFonts() : m_first(std::make_unique<Unpacking>()) {}

BuiltinFonts::~BuiltinFonts() = default;

void BuiltinFonts::registerFirst() {
    for (qsizetype i = 0; i < firstFaces.size(); ++i) load(firstFaces[i], m_first->arriving[size_t(i)].get());
}

void BuiltinFonts::registerRestLater() {
    const auto unpackRest = [] {
        QList<QByteArray> rest;
        for (const QString &file : laterFaces) rest.append(unpack(file));
        const auto loadRest = [rest] {
            for (qsizetype i = 0; i < laterFaces.size(); ++i) load(laterFaces[i], rest[i]);
        };
        QMetaObject::invokeMethod(QCoreApplication::instance(), loadRest, Qt::QueuedConnection);
    };
    m_rest = std::async(std::launch::async, unpackRest);
}

void BuiltinFonts::registerAll() {
    registerFirst();
    for (const QString &file : laterFaces) load(file, unpack(file));
}

void registerBuiltinFonts() { BuiltinFonts().registerAll(); }

} // namespace qf
