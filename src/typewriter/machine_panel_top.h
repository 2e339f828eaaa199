#pragma once

#include "typewriter/machine_panel_fade.h"

class QLabel;

namespace qf {

namespace theme {
class BackLink;
class TapeLabel;
} // namespace theme

// The book's name and, on the same baseline, where in the book the visit types; cut with an ellipsis.
class VisitTitleLine : public QWidget {
    Q_OBJECT
public:
    explicit VisitTitleLine(QWidget *parent = nullptr);

    void setTexts(const QString &bookName, const QString &location);
    const QString &bookName() const { return m_bookName; }
    const QString &location() const { return m_location; }
    QSize sizeHint() const override;
    // Where the name ends and the place begins when both are cut to the width: the name gives way to half
    // the width at most, so the place still shows; either is cut with an ellipsis.
    QPair<QString, QString> shownTexts(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_bookName;
    QString m_location;
};

// "Esc" as a key cap followed by "panel".
class EscNote : public QWidget {
    Q_OBJECT
public:
    explicit EscNote(QWidget *parent = nullptr);
};

// The top panel of the typewriter screen: the way out, the book's name and location, the word counter,
// the status line and the note on Escape.
class TopPanel : public FadingPanel {
    Q_OBJECT
public:
    explicit TopPanel(QWidget *parent = nullptr);

    void setTitle(const QString &bookName, const QString &location);
    const VisitTitleLine &title() const { return *m_title; }
    void setWordCount(int words);
    int wordCount() const { return m_words; }
    // The status line: hidden until something is written to it; the latest text stays until replaced.
    void setStatus(const QString &text);
    void clearStatus();
    QString status() const;
    bool statusShown() const;
    // The keyboard reaches the way out (after Escape opened the panel), so Enter leaves the typewriter.
    void offerWayOut();
    bool holdsKeyboard() const;

    static constexpr int panelHeight = 54;

signals:
    void leaveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void shownChanged() override;

private:
    void placeTitle();

    theme::BackLink *m_wayOut;
    VisitTitleLine *m_title;
    QLabel *m_wordCounter;
    theme::TapeLabel *m_status;
    EscNote *m_escNote;
    int m_words = 0;
};

} // namespace qf
