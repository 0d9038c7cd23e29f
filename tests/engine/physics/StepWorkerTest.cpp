#include "engine/physics/StepWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::StepWorker;

// Every Start runs the job exactly once, and what it wrote is seen after Finish, whether the
// thread was spinning or asleep; a Wake alone runs nothing.
TEST(StepWorker, EachStartRunsTheJobOnceAndFinishSeesItsWork) {
    int runs = 0;  // plain: Finish must order the job's writes before the caller's reads
    int seen = 0;
    StepWorker worker([&] { seen = ++runs * 2; });
    for (int i = 1; i <= 300; ++i) {
        if (i % 3 == 0) worker.Wake();
        if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // asleep by now
        worker.Start();
        worker.Finish();
        ASSERT_EQ(runs, i);
        ASSERT_EQ(seen, 2 * i);
    }
    worker.Wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(runs, 300);
}

TEST(StepWorker, EndsWhileAsleepOrSpinning) {
    for (int pause : {0, 1}) {
        int runs = 0;
        {
            StepWorker worker([&] { ++runs; });
            worker.Start();
            worker.Finish();
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
        EXPECT_EQ(runs, 1);
    }
}
