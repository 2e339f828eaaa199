#pragma once

#include "model/machine/machine_settings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSlider;

namespace qf {

// The machine settings: typeface, volume, seed and margins. "Close" (or Enter in a field) accepts the
// dialog, Escape rejects it; the caller applies what `chosen` gives on acceptance.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    // Fills the fields from the settings.
    void fill(const MachineSettings &settings);
    // The settings with the fields' values: numbers as typed (an empty field gives 0), the typeface only
    // when it is one of the table's.
    MachineSettings chosen(const MachineSettings &current) const;

    QComboBox &typeface() const { return *m_typeface; }
    QSlider &volume() const { return *m_volume; }
    QLineEdit &seed() const { return *m_seed; }
    QLineEdit &leftMargin() const { return *m_leftMargin; }
    QLineEdit &rightMargin() const { return *m_rightMargin; }

    static constexpr int volumeSteps = 100; // the slider moves in steps of 0.01

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QComboBox *m_typeface;
    QSlider *m_volume;
    QLineEdit *m_seed;
    QLineEdit *m_leftMargin;
    QLineEdit *m_rightMargin;
};

} // namespace qf
