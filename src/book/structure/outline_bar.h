#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QVariantAnimation>
#include <QWidget>

class QPainter;

namespace qf {

// The chevron of an outline row: pointing right when the row is closed, down when it is open. One
// drawn for a row that was just opened or closed turns there from the other way.
class OutlineChevron : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int turnMs = 150;
    OutlineChevron(bool open, bool turning, QWidget *parent = nullptr);
    bool isOpen() const { return m_open; }
    double angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_open;
    double m_angle;
    QVariantAnimation m_turn;
};

// The grip a row is dragged by: two grooves, fuller under the pointer.
class OutlineGrip : public QWidget {
    Q_OBJECT
public:
    explicit OutlineGrip(QWidget *parent = nullptr);

signals:
    // The drag starts; the outline takes the pointer from here on.
    void pressed(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// A row's title, edited in place: committed on leaving and on Enter, put back on Escape. A press on
// the title of a row that is not focused only focuses the row.
class OutlineTitle : public QLineEdit {
    Q_OBJECT
public:
    OutlineTitle(const QString &title, const QString &fallback, bool rowFocused, QWidget *parent = nullptr);

    // The title the field stands for once left: its text trimmed, else the row's title, else the fallback.
    QString settledTitle() const;

signals:
    void committed(QString title); // only when it differs from the row's title
    void focusRowAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void commit();

    QString m_title;
    QString m_fallback;
    bool m_rowFocused;
};

// The bar of a part or chapter row: chevron, title and grip. A click elsewhere on it focuses the row.
class OutlineBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Part, Chapter };
    struct Look {
        bool open = false;
        bool turning = false; // just opened or closed: the chevron turns
        bool focused = false;
        bool selectable = false;
    };
    OutlineBar(Kind kind, const QString &title, Look look, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isFocused() const { return m_focused; }
    OutlineChevron *chevron() const { return m_chevron; }
    OutlineTitle *title() const { return m_title; }
    OutlineGrip *grip() const { return m_grip; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Kind m_kind;
    bool m_focused;
    OutlineChevron *m_chevron;
    OutlineTitle *m_title;
    OutlineGrip *m_grip;
};

// How far the tape tab of a chapter bar sticks out to the left; painted under the bar by the tree.
inline constexpr int chapterTabReach = 10;
void paintChapterTab(QPainter &painter, const QRect &bar);

} // namespace qf
