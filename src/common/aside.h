#pragma once

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace pelto {

// The processor the calling thread runs on, or -1 where the system does not say.
int CurrentProcessor();

// Called first by a task started on a new thread: where the system has queued it on the
// processor of the thread that started it, it moves to another processor the process may
// use. Some systems (virtual machines that pack their work) keep a new thread beside its
// starter until the starter waits, so a task meant to run side by side would only begin
// once its result is wanted.
void LeaveProcessor(int starter);

// Runs fn on a new thread, side by side with the caller, as std::async does (the future's
// destructor waits for it). The caller gives up its processor for a moment so the task can
// move off it. Throws std::system_error where no thread can be started.
template <class Fn> std::future<std::invoke_result_t<Fn&>> RunAside(Fn fn) {
    const int starter = CurrentProcessor();
    auto started = std::async(std::launch::async, [starter, fn = std::move(fn)]() mutable {
        LeaveProcessor(starter);
        return fn();
    });
    std::this_thread::yield();
    return started;
}

} // namespace pelto
