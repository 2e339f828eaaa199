#pragma once

#include <QLabel>

namespace qf::theme {

// A label of one line: runs of blanks and line breaks in its text read as one blank, and a text longer
// than the label is cut with an ellipsis at its width. It asks for no width of its own, so it never
// widens what holds it; screen readers hear the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_full;
};

} // namespace qf::theme
