// Asks the solver for the game in play, off the UI thread, and answers on the UI thread.
#pragma once

#include "solver/solver.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vardello {

// Two kinds of work share the board's solver: a warm-up, which the game asks for quietly once a
// board is shown so that the solver's tables are filled before the player's first question, and
// a question (a hint or Solve), which the board shows it is working on. The solver is not
// thread-safe, so at most one of them is inside Solver::solve at a time: a question asked while
// the warm-up runs either takes the warm-up's answer, when both are for the same position, or
// waits on its worker until the warm-up is done and then searches with warm tables.
class SolverRunner : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void(std::vector<SolverClick>)>;

    explicit SolverRunner(QObject* parent = nullptr);
    ~SolverRunner() override;

    // Looks for the clicks that solve the position and hands them to `answer` on the UI thread.
    // A question already asked is cancelled first: only the latest question is answered. The
    // board's solver, with its tables, is made on the first question or warm-up and kept for
    // the next.
    void find(const SolverPosition& from, Answer answer);
    // Quietly solves the position, so that the board's tables are filled before a question
    // comes, and hands the clicks to `answer` on the UI thread (unless a question took them
    // over). Never searching: the board shows nothing of it. Does nothing while a question or
    // another warm-up is at work, since either fills the tables too.
    void warmUp(const SolverPosition& from, Answer answer);
    // Cancels the question, whether it waits or runs; its answer never comes. A running warm-up
    // goes on: the player's moves cancel questions, and the tables it fills serve the next one.
    void cancel();
    // Cancels the question and the warm-up (another position is in play): neither answer comes.
    void cancelAll();
    // Cancels everything and drops the solver and everything it holds (another board comes).
    void forgetBoard();
    // A question waits or runs.
    bool isSearching() const { return _searching; }
    // A warm-up runs, or its answer is on its way to the UI thread.
    bool isWarming() const { return _warmUp != 0; }

signals:
    // Emitted when a question is asked and when it ends (answered or cancelled); never for a
    // warm-up.
    void searchingChanged(bool searching);
    // Emitted when a warm-up has run to its end (not when it was cancelled), after its answer
    // has been handed on.
    void warmedUp();
    // From a worker: the answer of a question or warm-up waits in its hand-over slot.
    void answered(quint64 job, QPrivateSignal);

private:
    struct HandedClicks {
        quint64 job = 0;
        std::optional<std::vector<SolverClick>> clicks;
    };

    std::shared_ptr<Solver>& solverFor(const SolverPosition& position);
    void cancelWarmUp();
    void setSearching(bool searching);
    void deliver(quint64 job);
    void endWarmUp(std::optional<std::vector<SolverClick>> clicks);

    std::shared_ptr<Solver> _solver;
    // Used on the UI thread only. Every question and warm-up gets a number of its own; 0 is none.
    quint64 _jobs = 0;
    quint64 _question = 0; // the question to answer: answers to others are dropped
    quint64 _warmUp = 0;   // the warm-up running
    bool _searching = false;
    bool _questionTakesWarmUp = false; // the question is for the warm-up's position
    std::optional<SolverPosition> _warmUpFrom;
    Answer _answer;
    Answer _warmUpAnswer;

    // The hand-over from the workers: answers wait here under the lock, and only a job's number
    // travels through Qt's event queue. The thread sanitizer sees this lock; it cannot see the
    // locks inside Qt's libraries, so nothing the game's own code made on a worker is handed
    // over through them. The same lock orders the warm-up's use of the solver before a
    // question's: a question's worker waits on `_warmUpDone` until `_warmUpSolving` is false.
    std::mutex _handOver;
    std::condition_variable_any _warmUpDone;
    bool _warmUpSolving = false;
    HandedClicks _handedAnswer;
    HandedClicks _handedWarmUp;

    // Declared last, so that they are joined before the lock and the slots above go.
    std::jthread _worker; // the question's
    std::jthread _warmer; // the warm-up's
};

} // namespace vardello
