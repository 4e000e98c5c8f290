// The solver on a worker thread.
#include "game/solverrunner.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace vardello {

SolverRunner::SolverRunner(QObject* parent) : QObject(parent) {
    connect(this, &SolverRunner::answered, this, &SolverRunner::deliver, Qt::QueuedConnection);
}

void SolverRunner::deliver(quint64 question) {
    std::optional<std::vector<SolverClick>> clicks;
    {
        const std::lock_guard<std::mutex> hold(_handOver);
        if (question != _handedQuestion) {
            return;
        }
        clicks = std::move(_handedClicks);
        _handedClicks.reset();
    }
    if (question != _question) {
        return; // a newer question was asked meanwhile
    }
    setSearching(false);
    if (clicks) {
        _answer(std::move(*clicks));
    }
}

SolverRunner::~SolverRunner() {
    // The worker posts its answer to this object: it must be done before the object goes.
    cancel();
}

void SolverRunner::find(const SolverPosition& from, Answer answer) {
    cancel();
    if (!_solver) {
        _solver = std::make_shared<Solver>(from);
    }
    const quint64 question = ++_question;
    // One search at a time on one solver: cancel() has joined the previous worker, and this
    // object joins the worker before it goes, so the worker may post to it. A posted answer
    // dies with the object; one to an older question is dropped when it arrives.
    _answer = std::move(answer);
    _worker = std::jthread([this, question, from, solver = _solver](std::stop_token stop) {
        std::optional<std::vector<SolverClick>> clicks;
        try {
            clicks = solver->solve(from, stop);
        } catch (const std::exception& error) {
            // A position the solver cannot take is a fault of the program: say so, and let the
            // board stop showing that it is working.
            std::fprintf(stderr, "vardello: no solution found: %s\n", error.what());
        }
        if (stop.stop_requested()) {
            return; // whoever cancelled has already moved on
        }
        {
            const std::lock_guard<std::mutex> hold(_handOver);
            _handedQuestion = question;
            _handedClicks = std::move(clicks);
        }
        emit answered(question, QPrivateSignal());
    });
    setSearching(true);
}

void SolverRunner::cancel() {
    ++_question;
    if (_worker.joinable()) {
        // The solver notices within a few milliseconds; waiting for it keeps one search at a
        // time on the solver's tables.
        _worker.request_stop();
        _worker.join();
    }
    setSearching(false);
}

void SolverRunner::forgetBoard() {
    cancel();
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
