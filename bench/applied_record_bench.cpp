// One more entry appended to a page's record of applied effects that already holds many (a
// page the effect was applied to again and again), as every "Do it" that writes the page
// does. The folder is in memory where it can be, so the flush costs little and the time is
// the record's own work.
#include "attach/applied_record.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace pelto;

AppliedRecord Record(int n) {
    AppliedRecord r;
    r.changeId = std::to_string(100000 + n) + "-20261213T120000Z";
    r.time = "2026-12-13 12:00:00";
    r.scriptId = "pelto.backtotop";
    r.effectName = "Back to Top Button";
    r.values = "Label\r\nTo the top\r\nColour\r\n#336699\r\n";
    r.externals = {"pelto.backtotop.js"};
    r.pieces = {{0, "", "<!--2erghdf45yrfx-->\r\n", "", "<html>"},
                {120, "", "<script>" + std::string(3000, 'x') + "</script>", "<head>", "</head>"},
                {9000, "", "<div id=\"b1\"></div>\r\n", "<body>", "<p>Some"}};
    return r;
}

void BM_AppendApplied(benchmark::State& state) {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("pelto-applied-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const std::string page = "/site/index.htm";
    for (int i = 0; i < state.range(0); ++i)
        if (!AppendApplied(folder, page, Record(i)).ok())
            state.SkipWithError("the record could not be written");
    const fs::path file = AppliedRecordFile(folder, page);
    const uintmax_t size = fs::exists(file) ? fs::file_size(file) : 0;
    const AppliedRecord next = Record(-1);
    for (auto _ : state) {
        if (!AppendApplied(folder, page, next).ok())
            state.SkipWithError("the record could not be written");
        state.PauseTiming();
        fs::resize_file(file, size);
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_AppendApplied)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
