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
    HostResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    HostResult(HostError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(state_); }
    T &&value() && { return std::get<0>(std::move(state_)); }
    const QString &error() const { return std::get<1>(state_).text; }

private:
    std::variant<T, HostError> state_;
};

using HostStatus = HostResult<Done>;

// The failure of `result`, to pass on from a caller that answers with another value type.
template <class T>
HostError failureOf(const HostResult<T> &result) {
    return HostError{result.error()};
}

} // namespace qf
