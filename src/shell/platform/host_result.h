#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace qf {

// A host service's failure: the text the writer is shown, passed on unchanged.
struct HostError {
    QString text;
};

// The answer of a service that only acts.
struct Done {
    bool operator==(const Done &) const = default;
};

// A host service's answer: a value or an error text. Host failures never travel as exceptions.
template <class T>
class HostResult {
public:
    HostResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    HostResult(HostError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const QString &error() const { return std::get<1>(m_state).text; }

private:
    std::variant<T, HostError> m_state;
};

using HostStatus = HostResult<Done>;

// The failure of `result`, to pass on from a caller that answers with another value type.
template <class T>
HostError failureOf(const HostResult<T> &result) {
    return HostError{result.error()};
}

} // namespace qf
