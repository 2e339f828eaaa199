#pragma once

#include "book/objects/index_card.h"
#include "model/manuscript/statistics.h"

#include <QPair>

namespace qf {

// The rows of the statistics card, term and value, without the status.
QList<QPair<QString, QString>> statisticsRows(const BookStatistics &statistics);

// The title page's index card of figures, ending with the status as a small stamp.
class StatisticsCard : public IndexCard {
    Q_OBJECT
public:
    explicit StatisticsCard(const BookStatistics &statistics, QWidget *parent = nullptr);
};

} // namespace qf
