#pragma once
// Every entry point from the event loop (frame, timer, deferred call, click, network answer) runs its
// code through guarded(): an exception is caught and traced, never passed on to the event loop.
#include <functional>

namespace lt {

// Runs fn. Returns true when it returned normally, false when it threw (the exception is traced with
// qWarning, naming `where`, and swallowed).
bool guarded(const char* where, const std::function<void()>& fn) noexcept;

}  // namespace lt
