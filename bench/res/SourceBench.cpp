/*
 * Measures what looking up a file through a chain of directory sources costs, for loading and for
 * an existence check, next to opening the same kind of file directly. Each benchmark builds its
 * own temporary tree first, then repeats a single operation on it, and the tree's destructor
 * deletes the folders.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Utilities.h"
#include "res/DirectorySource.h"
#include "res/SourceAggregator.h"

namespace {

// N folders, each a directory source; the looked-up file lies only in the last one,
// so a lookup asks every source.
struct Tree {
    // Needs at least one source, because the target goes into folder number sources - 1. With 3,
    // the folders are s0 to s2 and target.bin lies in s2.
    explicit Tree(int sources) {
        root =
            (std::filesystem::temp_directory_path() / ("gm-res-bench-" + std::to_string(getpid()))).string();
        // The path depends only on the process ID, so successive trees in one run share it and
        // each has to start from an empty place.
        std::filesystem::remove_all(root);
        for (int i = 0; i < sources; ++i) {
            const std::string folder = root + "/s" + std::to_string(i);
            createDirectory(folder, true);
            writeStringToFile(folder + "/other.txt", "x");
            aggregator.addSource(std::make_shared<res::DirectorySource>(folder), i);
        }
        file = root + "/s" + std::to_string(sources - 1) + "/target.bin";
        writeStringToFile(file, std::string(4096, 'q'));
    }
    ~Tree() { std::filesystem::remove_all(root); }

    std::string root;
    std::string file;
    res::SourceAggregator aggregator;
};

void BM_AggregatorLoad(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    // Declared outside the loop so that its storage can be reused from one load to the next.
    std::vector<char> data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.aggregator.loadResource("target.bin", data));
    }
}
BENCHMARK(BM_AggregatorLoad)->Arg(3)->Arg(10);

void BM_AggregatorExists(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tree.aggregator.resourceExists("target.bin"));
}
BENCHMARK(BM_AggregatorExists)->Arg(3)->Arg(10);

// The baseline without an aggregator. The buffer's 4096 bytes match the size Tree writes to the
// target, so one read fetches the whole file.
void BM_DirectFileOpen(benchmark::State& state) {
    Tree tree(1);
    std::vector<char> data(4096);
    for (auto _ : state) {
        std::ifstream in(tree.file, std::ios::binary);
        in.read(data.data(), static_cast<std::streamsize>(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_DirectFileOpen);

}  // namespace
