// Runs every benchmark and then, for each case of ours named "<case>/Device..." (the software
// device) or "<case>/Engine..." (other engine code) with a peer named "<case>/Sdl..." (SDL2's
// software renderer) or "<case>/Floor..." (the least that could do the same work), prints both
// times and the ratio of ours to the peer's: below 1 ours is faster. For a case run at several
// sizes (counter "n"), it prints how the time of the largest size compares with the smallest.
// The times are CPU times, which other work on a shared machine disturbs less than wall-clock
// times. With --benchmark_repetitions the medians are compared; add
// --benchmark_enable_random_interleaving=true to interleave the repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class PairingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            if (!median && (run.run_type != Run::RT_Iteration || m_Medians.count(name))) {
                continue;
            }
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_Seconds[name] = seconds;
            if (median) {
                m_Medians[name] = true;
            }
            const auto size = run.counters.find("n");
            if (size != run.counters.end()) {
                m_SecondsBySize[name.substr(0, name.find('/'))][size->second.value] = seconds;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-36s %12s %12s %8s\n", "case", "ours us", "peer us", "ratio");
        for (const auto& [name, seconds] : m_Seconds) {
            size_t at = name.find("/Device");
            if (at == std::string::npos) {
                at = name.find("/Engine");
            }
            if (at == std::string::npos) {
                continue;
            }
            for (const char* peer : {"/Sdl", "/Floor"}) {
                const std::string peerName = name.substr(0, at) + peer + name.substr(at + 7);
                const auto found = m_Seconds.find(peerName);
                if (found == m_Seconds.end() || found->second <= 0) {
                    continue;
                }
                const std::string label = name.substr(0, at) + name.substr(at + 7) + " vs " + (peer + 1);
                std::printf("%-36s %12.3f %12.3f %8.2f\n", label.c_str(), seconds * 1e6, found->second * 1e6,
                            seconds / found->second);
            }
        }
        for (const auto& [name, bySize] : m_SecondsBySize) {
            if (bySize.size() < 2) {
                continue;
            }
            const auto& [smallSize, smallSeconds] = *bySize.begin();
            const auto& [largeSize, largeSeconds] = *bySize.rbegin();
            std::printf("%-36s %.0fx the size (%.0f to %.0f) takes %.2fx the time\n", name.c_str(),
                        largeSize / smallSize, smallSize, largeSize, largeSeconds / smallSeconds);
        }
    }

private:
    std::map<std::string, double> m_Seconds;
    std::map<std::string, bool> m_Medians;
    // Seconds by size, for each case run at several sizes.
    std::map<std::string, std::map<double, double>> m_SecondsBySize;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PairingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
