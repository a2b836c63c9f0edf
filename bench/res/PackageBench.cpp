#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Utilities.h"
#include "res/DirectorySource.h"
#include "res/PackageCompiler.h"
#include "res/PackageSource.h"

namespace {

constexpr int fileCount = 1000;
constexpr int compileSubset = 100;

// About 1,000 files of 1 KB to 1 MB (log-uniform), text-like so that they compress,
// in a folder tree, plus the package compiled from them. Built once per process.
struct Corpus {
    Corpus() {
        root =
            (std::filesystem::temp_directory_path() / ("gm-pkg-bench-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(root);
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(1024.0 * 1024.0));
        const std::vector<std::string> words{"alpha ",    "beta ", "gamma ", "delta ",  "tile ", "sprite ",
                                             "function ", "end\n", "local ", "return ", "0x3f ", "= "};
        for (int i = 0; i < fileCount; ++i) {
            const std::string name = "dir" + std::to_string(i % 10) + "/file" + std::to_string(i) + ".dat";
            const auto size = static_cast<std::size_t>(std::exp(logSize(random)));
            std::string content;
            content.reserve(size + 16);
            while (content.size() < size) {
                content += words[random() % words.size()];
                if (random() % 8 == 0) content += static_cast<char>(random() % 256);
            }
            content.resize(size);
            createDirectory(root + "/src/" + removeFileName(name), true);
            writeStringToFile(root + "/src/" + name, content);
            names.push_back(name);
            totalBytes += size;
        }
        res::PackageCompiler compiler;
        compiler.setSourcePath(root + "/src");
        compiler.setSourceFiles(names);
        compiler.setPackageFile(root + "/all.gmp");
        compiler.setLogCallback([](Logger::Level, const std::string&) {});
        compiler.compile();
    }
    ~Corpus() { std::filesystem::remove_all(root); }

    std::string root;
    std::vector<std::string> names;
    std::int64_t totalBytes = 0;
};

Corpus& corpus() {
    static Corpus instance;
    return instance;
}

void readAll(benchmark::State& state, res::AbstractSource& source) {
    std::vector<char> data;
    for (auto _ : state) {
        for (const auto& name : corpus().names) {
            if (!source.loadResource(name, data)) state.SkipWithError("entry missing");
            benchmark::DoNotOptimize(data.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus().totalBytes);
}

void BM_ReadAllThroughPackageSource(benchmark::State& state) {
    auto package = std::make_unique<res::Package>();
    package->openFile(corpus().root + "/all.gmp");
    res::PackageSource source(std::move(package));
    readAll(state, source);
}
BENCHMARK(BM_ReadAllThroughPackageSource)->Unit(benchmark::kMillisecond);

void BM_ReadAllThroughDirectorySource(benchmark::State& state) {
    res::DirectorySource source(corpus().root + "/src");
    readAll(state, source);
}
BENCHMARK(BM_ReadAllThroughDirectorySource)->Unit(benchmark::kMillisecond);

std::vector<std::string> subset() { return {corpus().names.begin(), corpus().names.begin() + compileSubset}; }

void BM_CompileSubset(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (const auto& name : subset())
        bytes += static_cast<std::int64_t>(readFileToString(corpus().root + "/src/" + name).size());
    for (auto _ : state) {
        res::PackageCompiler compiler;
        compiler.setSourcePath(corpus().root + "/src");
        compiler.setSourceFiles(subset());
        compiler.setPackageFile(corpus().root + "/subset.gmp");
        compiler.setLogCallback([](Logger::Level, const std::string&) {});
        if (!compiler.compile()) state.SkipWithError("compile failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CompileSubset)->Unit(benchmark::kMillisecond);

void BM_RawZlibLevel8Subset(benchmark::State& state) {
    std::vector<std::string> contents;
    std::int64_t bytes = 0;
    for (const auto& name : subset()) {
        contents.push_back(readFileToString(corpus().root + "/src/" + name));
        bytes += static_cast<std::int64_t>(contents.back().size());
    }
    std::vector<Bytef> output;
    for (auto _ : state) {
        for (const auto& content : contents) {
            uLongf room = compressBound(content.size());
            output.resize(room);
            compress2(output.data(), &room, reinterpret_cast<const Bytef*>(content.data()), content.size(),
                      8);
            benchmark::DoNotOptimize(output.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RawZlibLevel8Subset)->Unit(benchmark::kMillisecond);

}  // namespace
