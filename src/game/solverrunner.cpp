// The solver on worker threads, one solve at a time.
#include "game/solverrunner.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace vardello {

namespace {

// The clicks, or nullopt when `stop` was requested or the solver failed.
std::optional<std::vector<SolverClick>> solveOrSay(Solver& solver, const SolverPosition& from,
                                                   const std::stop_token& stop) {
    try {
        return solver.solve(from, stop);
    } catch (const std::exception& error) {
        // A position the solver cannot take is a fault of the program: say so, and let the
        // board stop showing that it is working.
        std::fprintf(stderr, "vardello: no solution found: %s\n", error.what());
        return std::nullopt;
    }
}

} // namespace

SolverRunner::SolverRunner(QObject* parent) : QObject(parent) {
    connect(this, &SolverRunner::answered, this, &SolverRunner::deliver, Qt::QueuedConnection);
}

SolverRunner::~SolverRunner() {
    // The workers post their answers to this object: they must be done before the object goes.
    cancelAll();
}

std::shared_ptr<Solver>& SolverRunner::solverFor(const SolverPosition& position) {
    if (!_solver) {
        _solver = std::make_shared<Solver>(position);
    }
    return _solver;
}

void SolverRunner::find(const SolverPosition& from, Answer answer) {
    cancel();
    const quint64 question = ++_jobs;
    _question = question;
    _answer = std::move(answer);
    if (_warmUp != 0 && from == *_warmUpFrom) {
        // The warm-up is solving this very position: its answer is this question's, and a
        // second search would only wait for the first.
        _questionTakesWarmUp = true;
        setSearching(true);
        return;
    }
    // One search at a time on one solver: cancel() has joined the previous question's worker,
    // and this one waits below until a warm-up is out of the solver. This object joins both
    // workers before it goes, so they may post to it. A posted answer dies with the object; one
    // to another question is dropped when it arrives.
    _worker = std::jthread([this, question, from, solver = solverFor(from)](std::stop_token stop) {
        {
            // The solver is not thread-safe: this is where a question waits for the warm-up to
            // leave it. The wait ends at once when the question is cancelled, and the warm-up
            // is never cancelled while a question waits for it (cancelAll takes the question
            // first).
            std::unique_lock<std::mutex> hold(_handOver);
            if (!_warmUpDone.wait(hold, stop, [this] { return !_warmUpSolving; })) {
                return; // cancelled while waiting; the warm-up goes on
            }
        }
        std::optional<std::vector<SolverClick>> clicks = solveOrSay(*solver, from, stop);
        if (stop.stop_requested()) {
            return; // whoever cancelled has already moved on
        }
        {
            const std::lock_guard<std::mutex> hold(_handOver);
            _handedAnswer = {question, std::move(clicks)};
        }
        emit answered(question, QPrivateSignal());
    });
    setSearching(true);
}

void SolverRunner::warmUp(const SolverPosition& from, Answer answer) {
    // With no question at work, no question's worker is in the solver: its answer has been
    // handed over, or cancel() has joined it. So the warm-up may start at once.
    if (_searching || _warmUp != 0) {
        return;
    }
    const quint64 warmUp = ++_jobs;
    _warmUp = warmUp;
    _warmUpFrom = from;
    _warmUpAnswer = std::move(answer);
    if (_warmer.joinable()) {
        _warmer.join(); // the last warm-up, whose answer has come: it is at its very end
    }
    {
        // Set before the worker starts, so that a question asked from now on waits for it.
        const std::lock_guard<std::mutex> hold(_handOver);
        _warmUpSolving = true;
    }
    _warmer = std::jthread([this, warmUp, from, solver = solverFor(from)](std::stop_token stop) {
        std::optional<std::vector<SolverClick>> clicks = solveOrSay(*solver, from, stop);
        if (!stop.stop_requested()) {
            {
                const std::lock_guard<std::mutex> hold(_handOver);
                _handedWarmUp = {warmUp, std::move(clicks)};
            }
            // Posted while the solver is still held: a question waiting below cannot start, let
            // alone post its answer, before this one is in the queue. The warm-up's end always
            // comes first.
            emit answered(warmUp, QPrivateSignal());
        }
        {
            const std::lock_guard<std::mutex> hold(_handOver);
            _warmUpSolving = false; // also when stopped: the solver is free either way
        }
        _warmUpDone.notify_all();
    });
}

void SolverRunner::deliver(quint64 job) {
    std::optional<std::vector<SolverClick>> clicks;
    {
        const std::lock_guard<std::mutex> hold(_handOver);
        HandedClicks& handed = _handedWarmUp.job == job ? _handedWarmUp : _handedAnswer;
        if (handed.job != job) {
            return;
        }
        clicks = std::move(handed.clicks);
        handed = {};
    }
    if (job == _warmUp) {
        endWarmUp(std::move(clicks));
        return;
    }
    if (job != _question) {
        return; // cancelled, or another question was asked meanwhile
    }
    _question = 0;
    // Taken out first: the answer may ask the next question, which replaces it.
    const Answer answer = std::exchange(_answer, nullptr);
    setSearching(false);
    if (clicks) {
        answer(std::move(*clicks));
    }
}

void SolverRunner::endWarmUp(std::optional<std::vector<SolverClick>> clicks) {
    _warmUp = 0;
    _warmUpFrom.reset();
    Answer answer = std::exchange(_warmUpAnswer, nullptr);
    if (_questionTakesWarmUp) {
        // The question for the same position is answered instead, as if it had searched.
        _questionTakesWarmUp = false;
        _question = 0;
        answer = std::exchange(_answer, nullptr);
        setSearching(false);
    }
    if (clicks && answer) {
        answer(std::move(*clicks));
    }
    emit warmedUp();
}

void SolverRunner::cancel() {
    _question = 0;
    _questionTakesWarmUp = false;
    _answer = nullptr;
    if (_worker.joinable()) {
        // The solver notices within a few milliseconds, and a wait behind the warm-up ends at
        // once; waiting for the worker keeps one search at a time on the solver's tables.
        _worker.request_stop();
        _worker.join();
    }
    setSearching(false);
}

void SolverRunner::cancelWarmUp() {
    _warmUp = 0;
    _warmUpFrom.reset();
    _warmUpAnswer = nullptr;
    if (_warmer.joinable()) {
        _warmer.request_stop();
        _warmer.join();
    }
}

void SolverRunner::cancelAll() {
    // The question first: it may be waiting for the warm-up, which then has no one to answer.
    cancel();
    cancelWarmUp();
}

void SolverRunner::forgetBoard() {
    cancelAll();
    _solver.reset();
}

void SolverRunner::setSearching(bool searching) {
    if (searching == _searching) {
        return;
    }
    _searching = searching;
    emit searchingChanged(searching);
}

} // namespace vardello
