#pragma once

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace qf {

// Lets coroutine passes run one after another, in the order they asked: each begins once the one
// asked for before it has ended, however that one ended.
class PassLine {
public:
    // Runs `pass` in its turn and answers what it answers.
    template <class Pass>
    std::invoke_result_t<Pass &> run(Pass pass) {
        using Answer = typename std::invoke_result_t<Pass &>::value_type;
        const Turn turn = join();
        const std::optional<QFuture<void>> before = turn.before;
        if (before) {
            const QFuture<void> waited = *before;
            co_await waited;
        }
        if constexpr (std::is_void_v<Answer>) {
            co_await pass();
        } else {
            Answer answer = co_await pass();
            co_return answer;
        }
    }

private:
    // A place in the line: the pass before it, and the promise the pass after it waits for, which
    // ends when the turn goes, by return or by exception.
    struct Turn {
        std::optional<QFuture<void>> before;
        std::shared_ptr<QPromise<void>> done;
        ~Turn();
    };
    Turn join();

    std::optional<QFuture<void>> m_last;
};

} // namespace qf
