#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/outline.h"

#include <QFrame>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace qf {

// What the object menu changes; each reports at once.
struct ObjectMenuHandlers {
    std::function<void(QStringList tags)> tags;
    std::function<void(std::optional<QString> chapterId)> chapter;
    std::function<void(QString color)> color;
    std::function<void()> cut;
};

// The small panel of a note card on the desk, at the pointer: its tags, the chapter it belongs near
// ("— unlinked —" or one of the outline's chapters), the five card colours and "Move to cut". A click
// outside closes it.
class DeskObjectMenu : public QFrame {
    Q_OBJECT
public:
    DeskObjectMenu(const DeskItem &item, const Outline &structure, ObjectMenuHandlers handlers,
                   QWidget *parent = nullptr);

    QLineEdit *tagsField() const { return m_tags; }
    QComboBox *chapterList() const { return m_chapter; }

private:
    QLineEdit *m_tags;
    QComboBox *m_chapter;
};

} // namespace qf
