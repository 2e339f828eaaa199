#pragma once

#include <QWidget>

namespace qf::theme {

// A painted widget showing one text, by which assistive technology names it. Subclasses measure and paint.
class TextWidget : public QWidget {
    Q_OBJECT
public:
    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    explicit TextWidget(const QString &text, QWidget *parent = nullptr);
    // Something that changes the size or the look: measure and paint again.
    void lookChanged();

private:
    QString m_text;
};

} // namespace qf::theme
