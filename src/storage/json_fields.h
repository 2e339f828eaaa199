#pragma once

#include "shell/platform/json.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Lenient field access for reading records: a missing field, or one of the wrong kind, gives the
// fallback. The writers' counterparts turn "none" into null.
namespace qf::json_fields {

// The object of a record; anything else is not that record.
const Json &objectOf(const Json &value, const char *record);

const Json *field(const Json &object, const char *key); // null when missing

QString text(const Json &object, const char *key, const QString &fallback = {});
std::optional<QString> optionalText(const Json &object, const char *key); // none when missing, null or not text
double number(const Json &object, const char *key, double fallback = 0);
int whole(const Json &object, const char *key, int fallback = 0); // a number beyond int's range: the fallback
std::optional<double> optionalNumber(const Json &object, const char *key);
qint64 time(const Json &object, const char *key, qint64 fallback = 0);
std::optional<qint64> optionalTime(const Json &object, const char *key);
bool flag(const Json &object, const char *key, bool fallback = false);
QStringList textList(const Json &value); // the text entries of a list; anything else reads as empty
QStringList textList(const Json &object, const char *key);

// A list or a map a record is made of, read strictly: none when `value` is missing (null) or JSON
// null, and a value of another kind throws std::invalid_argument "<name>: not a list but <kind>"
// ("… not a map …"), so that a record of the wrong shape is never taken for an empty one.
const Json *recordList(const Json *value, const char *name);
const Json *recordMap(const Json *value, const char *name);

Json textList(const QStringList &texts);
Json orNull(const std::optional<QString> &text);
Json orNull(const std::optional<qint64> &time);

} // namespace qf::json_fields
