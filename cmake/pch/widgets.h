// The core headers plus the widget toolkit, for every screen's files.
#pragma once

#include "core.h"

#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>
