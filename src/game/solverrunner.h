// Asks the solver for the game in play, off the UI thread, and answers on the UI thread.
#pragma once

#include "solver/solver.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace vardello {

// One worker thread runs the board's solver, one job at a time, and at most one job waits for
// it: a newer request takes the waiting one's place. Two kinds of job share it: a question (a
// hint or Solve), which the board shows it is working on, and a warm-up, which the game asks for
// quietly once a board is shown so that the solver's tables are filled before the player's first
// question. The warm-up has the lowest priority: it never takes a question's place, a question
// takes the place of a waiting warm-up, a question for the position a warm-up solves takes the
// warm-up's answer, and a question for another position runs after a running warm-up, on the
// tables it filled.
//
// Cancelling never waits for the worker: it asks the running solve to stop (the solver notices
// within a few milliseconds) or drops the waiting job, and forgets the job's number; an answer
// that arrives for a number no longer wanted is dropped.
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
    // Cancels the question, whether it waits or runs; its answer never comes. A warm-up goes
    // on: the player's moves cancel questions, and the tables it fills serve the next one.
    void cancel();
    // Cancels the question and the warm-up (another position is in play): neither answer comes.
    void cancelAll();
    // Cancels everything and lets the solver go with everything it holds (another board comes);
    // a solve that is still stopping frees it on the worker as soon as it has stopped.
    void forgetBoard();
    // A question waits or runs.
    bool isSearching() const { return _searching; }

signals:
    // Emitted when a question is asked and when it ends (answered or cancelled); never for a
    // warm-up.
    void searchingChanged(bool searching);
    // From the worker: an answer waits in the hand-over.
    void answered(QPrivateSignal);

private:
    friend struct SolverRunnerWatch; // the tests' view of the warm-up

    struct Job {
        quint64 number = 0;
        SolverPosition from;
        std::shared_ptr<Solver> solver;
    };
    struct Handed {
        quint64 job = 0;
        std::optional<std::vector<SolverClick>> clicks; // nullopt when the solver failed
    };

    std::shared_ptr<Solver> solverFor(const SolverPosition& position);
    // Puts the job in the one waiting place, in the place of whatever waited there.
    void submit(Job job);
    // Drops the job if it waits, or asks it to stop if it runs.
    void stop(quint64 job);
    void cancelWarmUp();
    void setSearching(bool searching);
    void deliver();
    void endWarmUp(std::optional<std::vector<SolverClick>> clicks);
    // The worker thread's loop.
    void work(const std::stop_token& quit);

    // Used on the UI thread only. Every question and warm-up gets a number of its own; 0 is none.
    std::shared_ptr<Solver> _solver;
    quint64 _jobs = 0;
    quint64 _question = 0; // the question to answer: answers to others are dropped
    quint64 _warmUp = 0;   // the warm-up waiting or running, until its answer is handed on
    bool _searching = false;
    bool _questionTakesWarmUp = false; // the question is for the warm-up's position
    std::optional<SolverPosition> _warmUpFrom;
    Answer _answer;
    Answer _warmUpAnswer;

    // Shared with the worker, under the lock. Standard locks rather than Qt's: the thread
    // sanitizer sees these, not the ones inside Qt's libraries, so nothing the worker made is
    // handed over through Qt's event queue; only the signal that an answer waits travels there.
    std::mutex _lock;
    std::condition_variable_any _wake;
    std::optional<Job> _waiting;
    quint64 _running = 0;          // the job in the solver, 0 when none
    std::stop_source _runningStop; // asks it to stop
    std::vector<Handed> _handed;   // answers in the order they were found

    // Declared last, so that it is joined before the lock and the hand-over go.
    std::jthread _worker;
};

} // namespace vardello
