#pragma once

// Reads the front matter of a Markdown file with libyaml, so the mirror's files are checked by a
// real YAML parser rather than by the code that wrote them.

#include <QMap>
#include <QString>
#include <yaml.h>

#include <optional>

namespace qf::test {

// The front matter's keys and scalar values; none when there is no front matter, it does not parse,
// or it is anything but one mapping of scalars.
inline std::optional<QMap<QString, QString>> yamlFrontMatter(const QString &markdown) {
    if (!markdown.startsWith(QStringLiteral("---\n"))) return std::nullopt;
    const qsizetype close = markdown.indexOf(QStringLiteral("\n---\n"), 3);
    if (close < 0) return std::nullopt;
    const QByteArray yaml = markdown.mid(4, close - 3).toUtf8();

    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char *>(yaml.constData()), yaml.size());
    QMap<QString, QString> values;
    std::optional<QString> key;
    int depth = 0;
    bool ok = true;
    for (bool done = false; !done && ok;) {
        yaml_event_t event;
        if (!yaml_parser_parse(&parser, &event)) {
            ok = false;
            break;
        }
        switch (event.type) {
        case YAML_STREAM_END_EVENT: done = true; break;
        case YAML_MAPPING_START_EVENT: ok = ++depth == 1; break;
        case YAML_MAPPING_END_EVENT: --depth; break;
        case YAML_SCALAR_EVENT: {
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(event.data.scalar.value),
                                                   qsizetype(event.data.scalar.length));
            if (depth != 1) ok = false;
            else if (key) values.insert(*std::exchange(key, std::nullopt), text);
            else key = text;
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_ALIAS_EVENT: ok = false; break;
        default: break;
        }
        yaml_event_delete(&event);
    }
    yaml_parser_delete(&parser);
    if (!ok || values.isEmpty()) return std::nullopt;
    return values;
}

} // namespace qf::test
