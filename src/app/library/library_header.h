#pragma once

#include <QWidget>

namespace qf {

// The library's bar: the brand at the left, the text buttons at the right.
class LibraryHeader : public QWidget {
    Q_OBJECT
public:
    explicit LibraryHeader(QWidget *parent = nullptr);

signals:
    void search();
    void settings();
    void about();
    void importText();
};

} // namespace qf
