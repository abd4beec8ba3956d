/*
 * Remembers the highest ticket applied: after 2, a late 1 is refused.
 */
#include "platform/net/requestorder.h"

namespace lt {

bool RequestOrder::accept(Ticket t) {
    if (t <= applied_) return false;
    applied_ = t;
    return true;
}

}  // namespace lt
