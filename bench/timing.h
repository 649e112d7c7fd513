#pragma once
#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

// The median wall time of runs calls of work, in milliseconds, after one call that warms the
// caches and the page tables; beforeEach, when given, runs untimed before every timed call.
inline double MedianMs(int runs, const std::function<void()>& work, const std::function<void()>& beforeEach = {})
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    work();
    for (int i = 0; i < runs; ++i) {
        if (beforeEach) beforeEach();
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        work();
        QueryPerformanceCounter(&end);
        times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
