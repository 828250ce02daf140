#include "common/aside.h"

#include <sched.h>

namespace pelto {

int CurrentProcessor() {
    return ::sched_getcpu();
}

void LeaveProcessor(int starter) {
    if (starter < 0 || ::sched_getcpu() != starter)
        return;
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(starter, &allowed))
        return;
    cpu_set_t others = allowed;
    CPU_CLR(starter, &others);
    if (CPU_COUNT(&others) == 0)
        return;
    // Moving is immediate; the whole set is given back at once, so the system may place the
    // task anywhere again from here on.
    if (::sched_setaffinity(0, sizeof others, &others) == 0)
        ::sched_setaffinity(0, sizeof allowed, &allowed);
}

} // namespace pelto
