#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a nested event loop and answers its result, rethrowing its failure.
// (QCoro::waitFor alone never returns when the task throws.)
namespace qf::test {

namespace detail {
template <class T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error) {
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
}

inline QCoro::Task<void> settle(QCoro::Task<void> task, std::exception_ptr *error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}
} // namespace detail

template <class T>
T awaitTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::settle(std::move(task), &error));
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor(detail::settle(std::move(task), &result, &error));
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace qf::test
