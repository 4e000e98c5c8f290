// The solver on its worker thread, one job at a time.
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
    _worker = std::jthread([this](std::stop_token quit) { work(quit); });
}

SolverRunner::~SolverRunner() {
    // The worker posts to this object: it must be done before the object goes. The solve at
    // work stops within a few milliseconds.
    {
        const std::lock_guard<std::mutex> hold(_lock);
        _waiting.reset();
        _runningStop.request_stop();
    }
    _worker.request_stop();
    _worker.join();
}

void SolverRunner::work(const std::stop_token& quit) {
    std::unique_lock<std::mutex> hold(_lock);
    for (;;) {
        if (!_wake.wait(hold, quit, [this] { return _waiting.has_value(); })) {
            return;
        }
        Job job = std::move(*_waiting);
        _waiting.reset();
        _running = job.number;
        _runningStop = std::stop_source();
        const std::stop_token stop = _runningStop.get_token();
        hold.unlock();

        std::optional<std::vector<SolverClick>> clicks = solveOrSay(*job.solver, job.from, stop);
        // The last holder of a forgotten board's solver frees its tables here, off the UI thread.
        job.solver.reset();

        hold.lock();
        _running = 0;
        if (!stop.stop_requested()) {
            // Whoever stopped it has moved on; any other answer waits here in the order found.
            _handed.push_back({job.number, std::move(clicks)});
            emit answered(QPrivateSignal());
        }
    }
}

std::shared_ptr<Solver> SolverRunner::solverFor(const SolverPosition& position) {
    if (!_solver) {
        _solver = std::make_shared<Solver>(position);
    }
    return _solver;
}

void SolverRunner::submit(Job job) {
    {
        const std::lock_guard<std::mutex> hold(_lock);
        if (_waiting && _waiting->number == _warmUp) {
            // The question takes the waiting warm-up's place (warmUp never takes a question's):
            // it fills the same tables.
            _warmUp = 0;
            _warmUpFrom.reset();
            _warmUpAnswer = nullptr;
        }
        _waiting = std::move(job);
    }
    _wake.notify_one();
}

void SolverRunner::stop(quint64 job) {
    const std::lock_guard<std::mutex> hold(_lock);
    if (_waiting && _waiting->number == job) {
        _waiting.reset();
    } else if (_running == job) {
        _runningStop.request_stop();
    }
}

void SolverRunner::find(const SolverPosition& from, Answer answer) {
    cancel();
    _question = ++_jobs;
    _answer = std::move(answer);
    setSearching(true);
    if (_warmUp != 0 && from == *_warmUpFrom) {
        // The warm-up is solving this very position: its answer is this question's, and a
        // second search would only wait for the first.
        _questionTakesWarmUp = true;
        return;
    }
    submit(Job{_question, from, solverFor(from)});
}

void SolverRunner::warmUp(const SolverPosition& from, Answer answer) {
    if (_searching || _warmUp != 0) {
        return;
    }
    _warmUp = ++_jobs;
    _warmUpFrom = from;
    _warmUpAnswer = std::move(answer);
    submit(Job{_warmUp, from, solverFor(from)});
}

void SolverRunner::deliver() {
    std::vector<Handed> handed;
    {
        const std::lock_guard<std::mutex> hold(_lock);
        handed.swap(_handed);
    }
    for (Handed& answer : handed) {
        if (answer.job == _warmUp) {
            endWarmUp(std::move(answer.clicks));
        } else if (answer.job == _question) {
            _question = 0;
            // Taken out first: the answer may ask the next question, which replaces it.
            const Answer take = std::exchange(_answer, nullptr);
            setSearching(false);
            if (answer.clicks) {
                take(std::move(*answer.clicks));
            }
        }
        // Any other answer is for a job cancelled meanwhile.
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
}

void SolverRunner::cancel() {
    if (_question != 0 && !_questionTakesWarmUp) {
        stop(_question);
    }
    _question = 0;
    _questionTakesWarmUp = false;
    _answer = nullptr;
    setSearching(false);
}

void SolverRunner::cancelWarmUp() {
    if (_warmUp != 0) {
        stop(_warmUp);
    }
    _warmUp = 0;
    _warmUpFrom.reset();
    _warmUpAnswer = nullptr;
}

void SolverRunner::cancelAll() {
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
