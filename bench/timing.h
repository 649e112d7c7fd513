#pragma once
#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

// The wall time of one call of work, in milliseconds.
inline double TimeMs(const std::function<void()>& work)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median wall time of runs calls of work, in milliseconds, after one call that warms the
// caches and the page tables; beforeEach, when given, runs untimed before every timed call.
inline double MedianMs(int runs, const std::function<void()>& work, const std::function<void()>& beforeEach = {})
{
    std::vector<double> times;
    work();
    for (int i = 0; i < runs; ++i) {
        if (beforeEach) beforeEach();
        times.push_back(TimeMs(work));
    }
    return Median(times);
}
