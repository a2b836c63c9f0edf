#include <benchmark/benchmark.h>
#include <physfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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
constexpr int compileSubset = 120;

using Random = std::mt19937;

// Script and data text: words, numbers and line breaks.
std::string makeText(Random& random, std::size_t size) {
    static const char* const words[] = {"local ", "function ", "end\n", "return ",    "tile ", "sprite ",
                                        "= ",     "{ ",        "}, ",   "\"name\": ", "true",  "0x3f "};
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size) {
        text += words[random() % std::size(words)];
        if (random() % 4 == 0) text += std::to_string(random() % 10000) + " ";
    }
    text.resize(size);
    return text;
}

// An uncompressed RGBA picture: gradients, flat areas and some noise.
std::string makeImage(Random& random, std::size_t size) {
    std::string pixels(size, '\0');
    const std::size_t width = 256;
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        const std::size_t x = at / 4 % width, y = at / 4 / width;
        const bool flat = (x / 32 + y / 32) % 3 == 0;
        pixels[at] = static_cast<char>(flat ? 40 : x);
        pixels[at + 1] = static_cast<char>(flat ? 90 : y + (random() % 8));
        pixels[at + 2] = static_cast<char>(flat ? 200 : (x ^ y));
        pixels[at + 3] = static_cast<char>(255);
    }
    return pixels;
}

// Already compressed media (pictures, sounds): incompressible bytes.
std::string makeCompressedMedia(Random& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// Tables of little-endian integers with small steps and a few floats.
std::string makeBinary(Random& random, std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t value = 1000;
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        value += random() % 16;
        const float sample = static_cast<float>(value % 97) * 0.25f;
        if (at / 4 % 5 == 4)
            std::memcpy(&bytes[at], &sample, 4);
        else
            std::memcpy(&bytes[at], &value, 4);
    }
    return bytes;
}

void runZip(const std::string& folder, const std::string& archive) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) == 0) execlp("zip", "zip", "-8", "-r", "-q", archive.c_str(), ".", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// About 1,000 files of 1 KB to 1 MB (log-uniform) in a folder tree: text, raw and
// compressed pictures, binary tables. Then the package compiled from them and a zip
// of the same files made with "zip -8". Built once per process.
struct Corpus {
    Corpus() {
        root =
            (std::filesystem::temp_directory_path() / ("gm-pkg-bench-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(root);
        Random random(12345);
        std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(1024.0 * 1024.0));
        std::string (*const makers[])(Random&, std::size_t) = {makeText, makeImage, makeCompressedMedia,
                                                               makeBinary, makeText};
        const char* const extensions[] = {".lua", ".rgba", ".png", ".bin", ".json"};
        for (int i = 0; i < fileCount; ++i) {
            const std::size_t kind = static_cast<std::size_t>(i) % std::size(makers);
            const std::string name =
                "dir" + std::to_string(i % 10) + "/file" + std::to_string(i) + extensions[kind];
            const std::string content =
                makers[kind](random, static_cast<std::size_t>(std::exp(logSize(random))));
            createDirectory(root + "/src/" + removeFileName(name), true);
            std::ofstream(root + "/src/" + name, std::ios::binary) << content;
            names.push_back(name);
            totalBytes += static_cast<std::int64_t>(content.size());
        }
        res::PackageCompiler compiler;
        compiler.setSourcePath(root + "/src");
        compiler.setSourceFiles(names);
        compiler.setPackageFile(root + "/all.gmp");
        compiler.setLogCallback([](Logger::Level, const std::string&) {});
        compiler.compile();
        runZip(root + "/src", root + "/all.zip");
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
    for (auto _ : state) {
        for (const auto& name : corpus().names) {
            std::vector<char> data;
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
BENCHMARK(BM_ReadAllThroughPackageSource)->Unit(benchmark::kMillisecond)->UseRealTime();

// The archive layer other engines read their assets through, on a zip of the same files.
void BM_ReadAllThroughPhysFsZip(benchmark::State& state) {
    const std::string archive = corpus().root + "/all.zip";
    if (!PHYSFS_init(nullptr) || !PHYSFS_mount(archive.c_str(), nullptr, 1)) {
        state.SkipWithError("PhysFS could not mount the zip");
        return;
    }
    for (auto _ : state) {
        for (const auto& name : corpus().names) {
            PHYSFS_File* file = PHYSFS_openRead(name.c_str());
            if (!file) {
                state.SkipWithError("entry missing");
                break;
            }
            std::vector<char> data(static_cast<std::size_t>(PHYSFS_fileLength(file)));
            if (PHYSFS_readBytes(file, data.data(), data.size()) != static_cast<PHYSFS_sint64>(data.size()))
                state.SkipWithError("short read");
            PHYSFS_close(file);
            benchmark::DoNotOptimize(data.data());
        }
    }
    PHYSFS_deinit();
    state.SetBytesProcessed(state.iterations() * corpus().totalBytes);
}
BENCHMARK(BM_ReadAllThroughPhysFsZip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAllThroughDirectorySource(benchmark::State& state) {
    res::DirectorySource source(corpus().root + "/src");
    readAll(state, source);
}
BENCHMARK(BM_ReadAllThroughDirectorySource)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::string> subset() { return {corpus().names.begin(), corpus().names.begin() + compileSubset}; }

std::int64_t subsetBytes() {
    std::int64_t bytes = 0;
    for (const auto& name : subset())
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(corpus().root + "/src/" + name));
    return bytes;
}

// Argument: worker threads (0 = one per processor). CPU time is that of all threads.
void BM_CompileSubset(benchmark::State& state) {
    const std::vector<std::string> names = subset();
    for (auto _ : state) {
        res::PackageCompiler compiler;
        compiler.setSourcePath(corpus().root + "/src");
        compiler.setSourceFiles(names);
        compiler.setPackageFile(corpus().root + "/subset.gmp");
        compiler.setThreadCount(static_cast<unsigned>(state.range(0)));
        compiler.setLogCallback([](Logger::Level, const std::string&) {});
        if (!compiler.compile()) state.SkipWithError("compile failed");
    }
    state.SetBytesProcessed(state.iterations() * subsetBytes());
}
BENCHMARK(BM_CompileSubset)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_RawZlibLevel8Subset(benchmark::State& state) {
    std::vector<std::string> contents;
    for (const auto& name : subset()) contents.push_back(readFileToString(corpus().root + "/src/" + name));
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
    state.SetBytesProcessed(state.iterations() * subsetBytes());
}
BENCHMARK(BM_RawZlibLevel8Subset)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
