#pragma once

// Subject against floor, run by run. Each case runs its subject once, then its floor once, and
// again (A, B, A, B ...), so both sides see the same load of a shared machine; the figure is the
// median of the per-pair ratios, which a load that drifts over minutes hardly moves. Every
// benchmark program ends with one line per case: "NAME ratio R (goal G)".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Bench {

// Processor time of this thread, in seconds: what a run costs, without the time the machine
// gives to others.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs f and gives the processor seconds it took.
template<typename F>
double measure(F &&f)
{
    const double start = threadSeconds();
    f();
    return threadSeconds() - start;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One run of a side: does its own set-up and tidying and returns the seconds of the part that
// is measured (usually through measure()).
using Run = std::function<double()>;

class PairedCases
{
public:
    // A pair run first and thrown away: caches, first-use allocations and lazily built data.
    static constexpr int WarmUpPairs = 1;

    // Registers NAME with Google Benchmark: `pairs` alternations of subject and floor; the
    // subject's time is the benchmark's time, the ratio a counter.
    void add(const std::string &name, double goal, int pairs, Run subject, Run floor)
    {
        auto c = std::make_shared<Case>(Case{name, goal, {}, {}});
        m_cases.push_back(c);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [c, subject, floor](benchmark::State &state) {
                                         for (int i = 0; i < WarmUpPairs; ++i) {
                                             subject();
                                             floor();
                                         }
                                         for (auto _ : state) {
                                             const double a = subject();
                                             const double b = floor();
                                             c->subject.push_back(a);
                                             c->floor.push_back(b);
                                             state.SetIterationTime(a);
                                         }
                                         state.counters["floor_ms"] = 1000 * median(c->floor);
                                         state.counters["ratio"] = c->ratio();
                                     })
            ->Iterations(pairs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }

    // The medians of every case that ran, then the closing lines.
    void report() const
    {
        std::printf("\nMedians of processor time, subject against floor:\n");
        for (const auto &c : m_cases) {
            if (!c->subject.empty())
                std::printf("  %-28s %9.2f ms %9.2f ms  (%zu pairs)\n",
                            c->name.c_str(),
                            1000 * median(c->subject),
                            1000 * median(c->floor),
                            c->subject.size());
        }
        std::printf("\n");
        for (const auto &c : m_cases) {
            if (!c->subject.empty())
                std::printf("%s ratio %.2f (goal %.1f)\n", c->name.c_str(), c->ratio(), c->goal);
        }
    }

private:
    struct Case
    {
        std::string name;
        double goal;
        std::vector<double> subject;
        std::vector<double> floor;

        double ratio() const
        {
            std::vector<double> ratios;
            for (size_t i = 0; i < subject.size(); ++i)
                ratios.push_back(floor[i] > 0 ? subject[i] / floor[i] : 0);
            return median(ratios);
        }
    };

    std::vector<std::shared_ptr<Case>> m_cases;
};

} // namespace Bench
