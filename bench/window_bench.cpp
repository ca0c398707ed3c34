// The two handlers a user waits for, in the real window (offscreen), each beside the core work
// it drives, so the window's own share can be read off one run.
//
//   window_bench CATALOGUE [benchmark options]

#include "dialogs.h"
#include "files.h"
#include "korvexremote.h"
#include "memorygui.h"
#include "resultlist.h"
#include "sort.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Matches nearly every line, so the search fills the list to its capacity.
constexpr auto kCommonText = "a";

std::string g_catalogue;

struct SilentDialogs : shell::Dialogs {
    using Dialogs::Dialogs;
    void show(const QString&, const QString&, Icon) override { }
};

void searchClick(benchmark::State& state)
{
    SilentDialogs dialogs("remote");
    const platform::Files files;
    shell::TMainRemote window(files, g_catalogue, dialogs);
    window.show();
    window.findChild<QLineEdit*>("TextCaut")->setText(kCommonText);
    for (auto _ : state) {
        window.SearchClick();
        QCoreApplication::processEvents();
    }
}

void coreSearch(benchmark::State& state)
{
    MemoryList list;
    NoCaption cd, description;
    QuietMessages messages;
    catalogue::ResultList results(list, cd, description, messages);
    for (auto _ : state)
        results.search(platform::Files(), g_catalogue, kCommonText, false);
    state.counters["rows"] = static_cast<double>(list.items.size());
}

void sortClick(benchmark::State& state)
{
    SilentDialogs dialogs("remote");
    const platform::Files files;
    shell::TMainRemote window(files, g_catalogue, dialogs);
    window.show();
    window.findChild<QLineEdit*>("TextCaut")->setText(kCommonText);
    for (auto _ : state) {
        state.PauseTiming();
        window.SearchClick(); // back to the file's order
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.SortClick();
        QCoreApplication::processEvents();
    }
}

void coreSort(benchmark::State& state)
{
    MemoryList list;
    NoCaption cd, description;
    QuietMessages messages;
    catalogue::ResultList results(list, cd, description, messages);
    for (auto _ : state) {
        state.PauseTiming();
        results.search(platform::Files(), g_catalogue, kCommonText, false);
        state.ResumeTiming();
        results.sort();
    }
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
