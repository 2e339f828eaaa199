#pragma once

#include "model/machine/sheet.h"

#include <QAbstractButton>

namespace qf {

// "−" and "+" of the view zoom: a round paper button with a sign in the display face.
class ZoomButton : public QAbstractButton {
    Q_OBJECT
public:
    ZoomButton(const QString &sign, const QString &accessibleName, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// One position of the line spacing lever; the chosen one is lit and underlined in brass.
class LeverOption : public QAbstractButton {
    Q_OBJECT
public:
    LeverOption(const QString &label, double spacing, QWidget *parent = nullptr);
    double spacing() const { return m_spacing; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_spacing;
};

// A piece of ribbon over its name; the chosen one is lifted and ringed in brass.
class RibbonSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit RibbonSwatch(Ribbon ribbon, QWidget *parent = nullptr);
    Ribbon ribbon() const { return m_ribbon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF swatchRect() const;
    Ribbon m_ribbon;
};

// The sound switch: a brass knob in a dark track, followed by "on" or "off".
class SoundSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SoundSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qf
