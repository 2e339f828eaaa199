#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qf {

// Stored values of `DeskItem::kind`; every kind other than a paper takes a sticker's size.
inline constexpr QLatin1String kindPaper("paper");
inline constexpr QLatin1String kindSticker("sticker");

inline constexpr QLatin1String deskPaperColor("#e8dcc4");
inline constexpr QLatin1String defaultStickerColor("#f5e6a8");

// A sheet (or a stack of sheets) or a note card lying on a book's desk.
struct DeskItem {
    QString id;
    QString kind;
    double x = 0; // top-left corner in desk pixels
    double y = 0;
    std::optional<double> rotation; // degrees; absent in older files: see tiltFromId
    QString color;
    QString text; // a sticker's text; empty for a paper
    QStringList tags;
    std::optional<QString> nearSceneId; // the chapter the object is linked to
    std::optional<QString> sheetId;     // a paper's first sheet
    std::optional<QStringList> sheetIds; // all sheets of a paper holding two or more, in stack order
    qint64 createdAt = 0;
};

// A thread between two desk objects. Sides are the stored texts "n", "e", "s" or "w"; anything
// else, or an empty text, counts as a missing side (see normalizeLink).
struct DeskLink {
    QString id;
    QString fromId;
    QString toId;
    QString fromSide;
    QString toSide;
};

// The desk of a book: items in the order they were added (later ones lie on top), and threads.
struct Desk {
    QList<DeskItem> items;
    QList<DeskLink> links;
};

// A note of an older book folder's "material" folder; read only, to furnish a missing desk.
struct LegacyNote {
    QString kind; // "sheet-probe" for a trial sheet, anything else for a text note
    std::optional<QString> sheetId;
    QString text;
    QStringList tags;
    std::optional<QString> nearSceneId;
    qint64 createdAt = 0;
};

} // namespace qf
