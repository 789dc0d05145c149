// Creating N empty children of one movie, in a fresh user interface each time (so the handle
// pool grows from empty as well). The reporter prints how much longer 10x the children take:
// linear creation keeps that near 10.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "engine/core/Format.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

using namespace KavellEngine;

namespace {

void CreateChildren(benchmark::State& state)
{
    // The C library hands a freed tree of thousands of children back to the system (not one of
    // hundreds), and taking the pages again costs a fault each: every size keeps its memory, so
    // the creation is what is measured.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    const auto count = static_cast<uint32_t>(state.range(0));
    std::vector<String> names;
    names.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        names.push_back(Format(u"child%u", index));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto ui = std::make_unique<UserInterface>(nullptr, nullptr);
        if (!ui->Initialize()) {
            state.SkipWithError("no user interface");
            return;
        }
        Instance_Movie& root = *ui->GetRoot();
        state.ResumeTiming();
        for (const String& name : names) {
            benchmark::DoNotOptimize(root.CreateEmptyChild(name, nullptr));
        }
        state.PauseTiming();
        ui.reset();
        state.ResumeTiming();
    }
    state.counters["n"] = double(count);
}

BENCHMARK(CreateChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
