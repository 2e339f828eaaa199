#pragma once

#include <QWidget>

class QTextLayout;

namespace qf {

// A folder path shown as typed and broken at any character, since paths rarely have room to wrap
// at blanks.
class PathLine : public QWidget {
    Q_OBJECT
public:
    explicit PathLine(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF laidOut(int width, QTextLayout &layout) const;

    QString m_text;
};

} // namespace qf
