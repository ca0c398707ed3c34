// Benchmarks of the catalogue search and the sort, each beside its plain reference.
//
//   core_bench CATALOGUE [benchmark options]

#include "catalogscan.h"
#include "exchangesort.h"
#include "files.h"
#include "plainscan.h"
#include "sort.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string g_catalogue;

// Real rows from the catalogue: the first n entries that mention an "a" anywhere; with distinct
// set, their names replaced by that many of them.
struct Rows
{
    std::vector<std::string> names, descriptions, codes;

    catalogue::RowTable table() const
    {
        catalogue::RowTable rows(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            rows.add(names[i], descriptions[i], codes[i]);
        return rows;
    }
};

Rows catalogueRows(std::size_t n, std::size_t distinct)
{
    const auto stream = platform::Files().openForSharedReading(g_catalogue);
    const catalogue::Matcher anyA({ { "a" } }, true);
    Rows rows;
    catalogue::ScanCatalogue(*stream, anyA, [&](const catalogue::TCatalogEntry& e) {
        rows.names.emplace_back(e.Name);
        rows.descriptions.emplace_back(e.Description);
        rows.codes.emplace_back(e.CdCode);
        return rows.names.size() < n;
    });
    if (distinct) {
        const std::vector<std::string> names = rows.names;
        for (std::size_t i = 0; i < names.size(); ++i)
            rows.names[i] = names[i * 7919 % names.size() % distinct];
    }
    return rows;
}

void search(benchmark::State& state, decltype(&catalogue::ScanCatalogueLineByLine) scan,
    const catalogue::SearchText& text, bool inDescriptions)
{
    const catalogue::Matcher matcher(text, inDescriptions);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        const auto stream = platform::Files().openForSharedReading(g_catalogue);
        scan(*stream, matcher, [&](const catalogue::TCatalogEntry&) { return ++rows, true; });
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// range(0) rows; range(1) distinct names, or 0 for the catalogue's own (mostly distinct) names.
void sort(benchmark::State& state, decltype(&catalogue::SortResultList) sortRows)
{
    const Rows original = catalogueRows(
        static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        catalogue::RowTable rows = original.table();
        state.ResumeTiming();
        sortRows(rows, rows.size());
        benchmark::DoNotOptimize(rows.name(0).data());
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
        { "qqzzx", { "qqzzx" } },
        { "edit", { "edit" } },
        { "2forms:aqqzx", { "\xC4\x83qqzx", "\xE3qqzx" } },
        { "2forms:tis", { "\xC5\xA3i\xC5\x9F", "\xFEi\xBA" } },
    };
    for (const bool descriptions : { false, true }) {
        const std::string where = descriptions ? "/descriptions" : "/names";
        for (const auto& [label, text] : texts) {
            // The fast scan with its own blocks.
            const auto fast = +[](platform::ReadStream& stream, const catalogue::Matcher& matcher,
                                   const catalogue::MatchSink& sink) {
                catalogue::ScanCatalogue(stream, matcher, sink);
            };
            benchmark::RegisterBenchmark(
                ("search_fast" + where + "/" + label).c_str(), search, fast, text, descriptions)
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
