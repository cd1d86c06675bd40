// The benchmark program's start: Google Benchmark's own, with two additions.
//   --table                  runs the benchmarks behind each row of the table against the peers
//                            (bench/speed_table.cpp) and prints the table at the end: each row's
//                            ratio of ours to its peer beside the aim.
//   --memory-side=<side>     the child process of the memory benchmark (memory_bench.cpp).
//   --weigh-side=<path>      the child process of the open weighing benchmark
//                            (document_weight_bench.cpp).
//   --address-side=<path>    the child process of the address-space benchmark
//                            (address_limit_bench.cpp).
//   --open-side=<order>      the child process of the first-open benchmark (open_page_bench.cpp),
//                            which keeps the memory settings the program runs with.
// Before anything starts ImageMagick, it gets a policy with the limits a page needs
// (magick_policy.h). Memory freed by either side is kept by the process for the next run rather
// than given back to the system: on these machines mapping fresh pages costs more than most of the
// work measured, and a side would otherwise pay for it or not by the chance of what ran before.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/address_side.h"
#include "bench/magick_policy.h"
#include "bench/memory_side.h"
#include "bench/open_side.h"
#include "bench/speed_table.h"
#include "bench/weigh_side.h"

namespace {

using tavu::bench::TableRows;

// Prints as the console does and keeps the counters of every run for the table.
class CTableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            for (const auto& counter : run.counters) values_[run.benchmark_name()][counter.first] = counter.second;
    }

    void PrintTable() const {
        std::printf("\n%-66s %-30s %9s  %-12s %-15s %s\n", "path", "peer", "ours/peer", "aim", "ours / peer",
                    "the peer's work");
        for (const auto& row : TableRows()) {
            const double value = Counter(row.run, row.counter);
            const bool met = value >= 0 && (row.atLeast ? value >= row.aim : value <= row.aim);
            char shown[32] = "not run";
            if (value >= 0) std::snprintf(shown, sizeof shown, "%.2f", value);
            char aim[40];
            std::snprintf(aim, sizeof aim, "%s %.2f%s", row.atLeast ? ">=" : "<=", row.aim,
                          value < 0 ? "" : met ? "" : " (not met)");
            char figures[40] = "";
            const double ours = row.ours ? Counter(row.run, row.ours) : -1;
            const double theirs = row.theirs ? Counter(row.run, row.theirs) : -1;
            if (ours >= 0 && theirs >= 0) std::snprintf(figures, sizeof figures, "%.0f / %.0f", ours, theirs);
            else if (ours >= 0) std::snprintf(figures, sizeof figures, "%.0f", ours);
            std::printf("%-66s %-30s %9s  %-12s %-15s %s\n", row.path, row.peer, shown, aim, figures,
                        row.peerWork ? row.peerWork : "the same");
        }
    }

private:
    // The counter of the run, given by its name up to its fixed iteration count; -1 when absent.
    double Counter(const char* run, const char* counter) const {
        double value = -1;
        const size_t n = std::strlen(run);
        for (const auto& entry : values_) {
            const std::string& name = entry.first;
            if (name.compare(0, n, run) != 0 || (name.size() > n && name[n] != '/')) continue;
            const auto found = entry.second.find(counter);
            if (found != entry.second.end()) value = double(found->second);
        }
        return value;
    }

    std::map<std::string, std::map<std::string, double>> values_;
};

}  // namespace

int main(int argc, char** argv) {
    const char* kSide = "--memory-side=";
    if (argc >= 2 && std::strncmp(argv[1], kSide, std::strlen(kSide)) == 0)
        return tavu::bench::RunMemorySide(argv[1] + std::strlen(kSide));

    const char* kWeighSide = "--weigh-side=";
    if (argc >= 2 && std::strncmp(argv[1], kWeighSide, std::strlen(kWeighSide)) == 0)
        return tavu::bench::RunWeighSide(argv[1] + std::strlen(kWeighSide));

    const char* kAddressSide = "--address-side=";
    if (argc >= 2 && std::strncmp(argv[1], kAddressSide, std::strlen(kAddressSide)) == 0)
        return tavu::bench::RunAddressSide(argv[1] + std::strlen(kAddressSide));

    tavu::bench::InstallMagickPolicy();
#ifdef SORVEL_HAVE_VIPS
    const char* kOpenSide = "--open-side=";
    if (argc >= 2 && std::strncmp(argv[1], kOpenSide, std::strlen(kOpenSide)) == 0)
        return tavu::bench::RunOpenSide(argv[1] + std::strlen(kOpenSide));
#endif
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    std::vector<char*> args(argv, argv + argc);
    std::string filter;
    bool table = false;
    for (size_t i = 1; i < args.size();) {
        if (std::strcmp(args[i], "--table") == 0) {
            table = true;
            args.erase(args.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (table) {
        filter = "--benchmark_filter=";
        for (const auto& row : TableRows()) filter += std::string(filter.back() == '=' ? "" : "|") + "^" + row.run + "(/|$)";
        args.push_back(filter.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    CTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (table) reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
