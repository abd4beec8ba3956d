/*
 * Runs a callable and turns an exception into a warning and a false result; an empty callable
 * counts as success.
 */
#include "platform/clock/guard.h"

#include <QDebug>
#include <exception>

namespace lt {

bool guarded(const char* where, const std::function<void()>& fn) noexcept {
    if (!fn) return true;
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        // Building the message can itself throw, and an exception leaving this noexcept function
        // would end the program.
        try {
            qWarning().nospace() << "guarded: " << (where ? where : "?") << ": exception: " << e.what();
        } catch (...) {}
    } catch (...) {
        try {
            qWarning().nospace() << "guarded: " << (where ? where : "?") << ": unknown exception";
        } catch (...) {}
    }
    return false;
}

}  // namespace lt
