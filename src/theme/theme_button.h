#pragma once

#include <QPushButton>

namespace qf::theme {

// The styled buttons: capitals, spaced, on one line.
//   Text      no ground, muted desk text; a "+" in it is set large in bright brass
//   Secondary no ground, desk text, a thin outline
//   Primary   light text on a dark key-like ground that turns red under the pointer
//   Paper     ink on a paper ground with a dark border
enum class ButtonLook { Text, Secondary, Primary, Paper };

// Regular, or the smaller size the machine panels use for secondary buttons.
enum class ButtonSize { Regular, Small };

class ThemeButton : public QPushButton {
    Q_OBJECT
public:
    ThemeButton(ButtonLook look, const QString &text, QWidget *parent = nullptr);
    ThemeButton(ButtonLook look, ButtonSize size, const QString &text, QWidget *parent = nullptr);

    ButtonLook look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ButtonLook m_look;
    ButtonSize m_size;
};

} // namespace qf::theme
