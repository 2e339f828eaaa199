#pragma once

#include "app/dialogs/paper_box.h"

namespace qf {

class AppFrame;

// The product's name and line, with the maker's credit.
class AboutBox : public PaperBox {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

signals:
    void closed();
};

void openAboutBox(AppFrame &frame);

} // namespace qf
