// Asks the solver for the game in play, off the UI thread, and answers on the UI thread.
#pragma once

#include "solver/solver.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vardello {

class SolverRunner : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void(std::vector<SolverClick>)>;

    explicit SolverRunner(QObject* parent = nullptr);
    ~SolverRunner() override;

    // Looks for the clicks that solve the position and hands them to `answer` on the UI thread.
    // A search already running is cancelled first: only the latest question is answered. The
    // board's solver, with its tables, is made on the first question and kept for the next.
    void find(const SolverPosition& from, Answer answer);
    // Cancels a running search; its answer never comes.
    void cancel();
    // Cancels and drops the solver and everything it holds (another board comes).
    void forgetBoard();
    bool isSearching() const { return _searching; }

signals:
    // Emitted when a search starts and when it ends (answered or cancelled).
    void searchingChanged(bool searching);
    // From the worker: the answer to a question waits in the hand-over slot.
    void answered(quint64 question, QPrivateSignal);

private:
    void setSearching(bool searching);
    void deliver(quint64 question);

    std::shared_ptr<Solver> _solver;
    std::jthread _worker;
    quint64 _question = 0; // answers to older questions are dropped
    bool _searching = false;
    Answer _answer; // used on the UI thread only

    // The hand-over from the worker: the answer waits here under the lock, and only the
    // question's number travels through Qt's event queue. The thread sanitizer sees this lock;
    // it cannot see the locks inside Qt's libraries, so nothing the game's own code made on the
    // worker is handed over through them.
    std::mutex _handOver;
    quint64 _handedQuestion = 0;
    std::optional<std::vector<SolverClick>> _handedClicks;
};

} // namespace vardello
