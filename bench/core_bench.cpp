// Benchmarks of the catalogue search and the sort, each beside its plain reference.
//
//   core_bench CATALOGUE [benchmark options]

#include "catalogscan.h"
#include "files.h"
#include "sort.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string g_catalogue;

struct Columns
{
    std::vector<std::string> names, descriptions, cdCodes;
};

// Real rows from the catalogue: the first n entries that mention an "a" anywhere.
Columns catalogueRows(std::size_t n)
{
    Columns rows;
    const auto stream = platform::Files().openForSharedReading(g_catalogue);
    const catalogue::Matcher anyA({ { "a" } }, true);
    catalogue::ScanCatalogue(*stream, anyA, [&](catalogue::TCatalogEntry&& e) {
        rows.names.push_back(std::move(e.Name));
        rows.descriptions.push_back(std::move(e.Description));
        rows.cdCodes.push_back(std::move(e.CdCode));
        return rows.names.size() < n;
    });
    return rows;
}

void search(benchmark::State& state, decltype(&catalogue::ScanCatalogue) scan,
    const catalogue::SearchText& text, bool inDescriptions)
{
    const catalogue::Matcher matcher(text, inDescriptions);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        const auto stream = platform::Files().openForSharedReading(g_catalogue);
        scan(*stream, matcher, [&](catalogue::TCatalogEntry&&) { return ++rows, true; });
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// range(0) rows; range(1) distinct names, or 0 for the catalogue's own (mostly distinct) names.
void sort(benchmark::State& state, decltype(&catalogue::SortResultList) sortRows)
{
    Columns original = catalogueRows(static_cast<std::size_t>(state.range(0)));
    if (const auto distinct = static_cast<std::size_t>(state.range(1))) {
        for (std::size_t i = 0; i < original.names.size(); ++i)
            original.names[i] = original.names[(i * 7919) % original.names.size() % distinct];
    }
    for (auto _ : state) {
        state.PauseTiming();
        Columns rows = original;
        state.ResumeTiming();
        sortRows(rows.names, rows.descriptions, rows.cdCodes, rows.names.size());
        benchmark::DoNotOptimize(rows.names.data());
    }
}

}

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CATALOGUE [benchmark options]\n", argv[0]);
        return 2;
    }
    g_catalogue = argv[1];

    // ASCII texts are one form; typed letters beyond ASCII are looked for in two, UTF-8 and
    // Windows-1250: a-breve "qqzx" occurs nowhere, t-cedilla "i" s-cedilla in about as many
    // names as "edit".
    const std::pair<std::string, catalogue::SearchText> texts[] = {
        { "qqzzx", { { "qqzzx" } } },
        { "edit", { { "edit" } } },
        { "2forms:aqqzx", catalogue::SearchTextFrom("\xC4\x83qqzx", "\xE3qqzx") },
        { "2forms:tis", catalogue::SearchTextFrom("\xC5\xA3i\xC5\x9F", "\xFEi\xBA") },
    };
    for (const bool descriptions : { false, true }) {
        const std::string where = descriptions ? "/descriptions" : "/names";
        for (const auto& [label, text] : texts) {
            benchmark::RegisterBenchmark(("search_fast" + where + "/" + label).c_str(), search,
                catalogue::ScanCatalogue, text, descriptions)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("search_plain" + where + "/" + label).c_str(), search,
                catalogue::ScanCatalogueLineByLine, text, descriptions)
                ->Unit(benchmark::kMillisecond);
        }
    }
    using Sort = decltype(&catalogue::SortResultList);
    for (const auto& [name, how] :
        { std::pair<const char*, Sort> { "sort_fast", catalogue::SortResultList },
            std::pair<const char*, Sort> {
                "sort_exchange", catalogue::SortResultListByExchange } }) {
        benchmark::RegisterBenchmark(name, sort, how)
            ->ArgNames({ "rows", "distinct" })
            ->ArgsProduct({ { 100, 1000, 10001 }, { 0 } })
            ->ArgsProduct({ { 10001 }, { 20, 500 } })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
