// The two handlers a user waits for, in the real window (offscreen), each beside the core work
// it drives, so the window's own share can be read off one run.
//
//   window_bench CATALOGUE [benchmark options]

#include "dialogs.h"
#include "files.h"
#include "korvexremote.h"
#include "recordingview.h"
#include "textcodec.h"
#include "typeahead.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Matches nearly every line, so the search fills the list to its capacity.
constexpr auto kCommonText = "a";

std::string g_catalogue;

struct SilentDialogs : shell::Dialogs
{
    using Dialogs::Dialogs;
    void show(const QString&, const QString&, Icon) override { }
};

// The real window, shown offscreen, with the common text typed in.
struct Window
{
    SilentDialogs dialogs { "remote" };
    const platform::Files files;
    shell::TMainRemote window { files, g_catalogue, dialogs };

    Window()
    {
        window.show();
        window.findChild<QLineEdit*>("TextCaut")->setText(kCommonText);
    }
    void run(void (shell::TMainRemote::*handler)())
    {
        (window.*handler)();
        QCoreApplication::processEvents();
    }
};

void searchClick(benchmark::State& state)
{
    Window w;
    for (auto _ : state)
        w.run(&shell::TMainRemote::SearchClick);
}

void coreSearch(benchmark::State& state)
{
    RecordingWindow core;
    for (auto _ : state)
        core.results.search(platform::Files(), g_catalogue, { { kCommonText } }, false);
    state.counters["rows"] = static_cast<double>(core.results.size());
}

void sortClick(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        state.PauseTiming();
        w.run(&shell::TMainRemote::SearchClick); // back to the file's order
        state.ResumeTiming();
        w.run(&shell::TMainRemote::SortClick);
    }
}

void coreSort(benchmark::State& state)
{
    RecordingWindow core;
    for (auto _ : state) {
        state.PauseTiming();
        core.results.search(platform::Files(), g_catalogue, { { kCommonText } }, false);
        state.ResumeTiming();
        core.results.sort();
    }
}

// A typed letter that no name begins with, in a full list: type-ahead folds the case of every
// name, as Qt folds it, for each key.
void typeAheadMiss(benchmark::State& state)
{
    RecordingWindow core;
    core.results.search(platform::Files(), g_catalogue, { { kCommonText } }, false);
    app::TypeAhead typeAhead(shell::CaseFolded);
    std::int64_t atMs = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(typeAhead.type("\xE6\x97\xA5", atMs += 1000, core.results));
    state.counters["rows"] = static_cast<double>(core.results.size());
}

}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CATALOGUE [benchmark options]\n", argv[0]);
        return 2;
    }
    g_catalogue = argv[1];
    benchmark::RegisterBenchmark("window/SearchClick", searchClick)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("core/search", coreSearch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/SortClick", sortClick)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("core/sort", coreSort)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/typeAheadMiss", typeAheadMiss)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
