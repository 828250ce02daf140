// Work started aside: it runs, its future waits for it, and a task the system queued on its
// starter's processor moves to another one and keeps the process's processors.
#include "common/aside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sched.h>
#include <thread>
#include <vector>

namespace pelto {
namespace {

std::vector<int> AllowedProcessors() {
    cpu_set_t set;
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                cpus.push_back(c);
    return cpus;
}

bool Restrict(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus)
        CPU_SET(c, &set);
    return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

TEST(RunAside, GivesTheResultAndItsFutureWaitsForTheTask) {
    EXPECT_EQ(RunAside([] { return 6 * 7; }).get(), 42);
    std::atomic<bool> done{false};
    {
        auto left = RunAside([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
            return 0;
        });
    } // not taken: the destructor still waits
    EXPECT_TRUE(done);
}

TEST(LeaveProcessor, MovesOffTheStartersProcessorAndKeepsTheOthers) {
    const std::vector<int> cpus = AllowedProcessors();
    if (cpus.size() < 2)
        GTEST_SKIP() << "one processor: there is nowhere to move";
    std::thread([&] {
        ASSERT_TRUE(Restrict({cpus[0], cpus[1]}));
        // Sitting on the first of the two, as a task queued beside its starter does.
        ASSERT_TRUE(Restrict({cpus[0]}));
        ASSERT_EQ(::sched_getcpu(), cpus[0]);
        ASSERT_TRUE(Restrict({cpus[0], cpus[1]}));
        LeaveProcessor(cpus[0]);
        EXPECT_EQ(::sched_getcpu(), cpus[1]);
        EXPECT_EQ(AllowedProcessors(), (std::vector<int>{cpus[0], cpus[1]}));
    }).join();
}

TEST(LeaveProcessor, StaysWhereItIsAlone) {
    const std::vector<int> cpus = AllowedProcessors();
    ASSERT_FALSE(cpus.empty());
    std::thread([&] {
        // Only one processor allowed: nowhere to go.
        ASSERT_TRUE(Restrict({cpus[0]}));
        LeaveProcessor(cpus[0]);
        EXPECT_EQ(::sched_getcpu(), cpus[0]);
        EXPECT_EQ(AllowedProcessors(), std::vector<int>{cpus[0]});
        // Elsewhere than the starter already, or the starter unknown: nothing changes.
        LeaveProcessor(-1);
        EXPECT_EQ(AllowedProcessors(), std::vector<int>{cpus[0]});
    }).join();
}

} // namespace
} // namespace pelto
