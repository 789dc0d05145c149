// Runs every benchmark and then, for each pair named "<case>/Device" and "<case>/Sdl", prints
// how many times as many frames per second the device draws.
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
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const auto fps = run.counters.find("fps");
            if (fps != run.counters.end()) {
                m_Fps[run.benchmark_name()] = fps->second.value;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, fps] : m_Fps) {
            const size_t slash = name.rfind("/Device");
            if (slash == std::string::npos) {
                continue;
            }
            const std::string label = name.substr(0, slash) + name.substr(slash + 7);
            const auto sdl = m_Fps.find(name.substr(0, slash) + "/Sdl" + name.substr(slash + 7));
            if (sdl != m_Fps.end() && sdl->second > 0) {
                std::printf("%-20s device %8.1f fps   SDL software %8.1f fps   ratio %.2f\n", label.c_str(), fps,
                            sdl->second, fps / sdl->second);
            }
        }
    }

private:
    std::map<std::string, double> m_Fps;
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
