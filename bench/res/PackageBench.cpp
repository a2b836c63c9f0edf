#include <benchmark/benchmark.h>
#include <physfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/Utilities.h"
#include "res/DirectorySource.h"
#include "res/PackageCompiler.h"
#include "res/PackageSource.h"

namespace {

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

using Maker = std::string (*)(Random&, std::size_t);

// One set of files: how many, their size range (log-uniform) and the kinds of content
// that follow each other.
struct SetShape {
    const char* name;
    int fileCount;
    double smallest;
    double largest;
    std::vector<std::pair<Maker, const char*>> kinds;
    // Files that the build benchmarks compile; all when 0.
    int compileCount;
};

// About 1,000 files of 1 KB to 1 MB: text, raw and compressed pictures, binary tables.
const SetShape largeFiles{"large",
                          1000,
                          1024.0,
                          1024.0 * 1024.0,
                          {{makeText, ".lua"},
                           {makeImage, ".rgba"},
                           {makeCompressedMedia, ".png"},
                           {makeBinary, ".bin"},
                           {makeText, ".json"}},
                          120};

// 1,500 files of 2 KB to 80 KB (about 20 KB on average, 30 MB in all): scripts, headers and
// data text, binary libraries and tables, small icons and raw pictures.
const SetShape smallFiles{"small",
                          1500,
                          2.0 * 1024.0,
                          80.0 * 1024.0,
                          {{makeText, ".lua"},
                           {makeText, ".h"},
                           {makeBinary, ".so"},
                           {makeCompressedMedia, ".png"},
                           {makeText, ".json"},
                           {makeImage, ".rgba"},
                           {makeBinary, ".dat"}},
                          0};

// The files of one set in a folder tree, the package compiled from them and a zip of the
// same files made with "zip -8". Built once per process.
struct Corpus {
    explicit Corpus(const SetShape& shape) {
        root = (std::filesystem::temp_directory_path() /
                ("gm-pkg-bench-" + std::to_string(getpid()) + "-" + shape.name))
                   .string();
        std::filesystem::remove_all(root);
        Random random(12345);
        std::uniform_real_distribution<double> logSize(std::log(shape.smallest), std::log(shape.largest));
        for (int i = 0; i < shape.fileCount; ++i) {
            const auto& [maker, extension] = shape.kinds[static_cast<std::size_t>(i) % shape.kinds.size()];
            const std::string name = "dir" + std::to_string(i % 10) + "/file" + std::to_string(i) + extension;
            const std::string content = maker(random, static_cast<std::size_t>(std::exp(logSize(random))));
            createDirectory(root + "/src/" + removeFileName(name), true);
            std::ofstream(root + "/src/" + name, std::ios::binary) << content;
            names.push_back(name);
            totalBytes += static_cast<std::int64_t>(content.size());
        }
        const auto compiled =
            shape.compileCount > 0 ? static_cast<std::size_t>(shape.compileCount) : names.size();
        compileNames.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(compiled));
        for (const auto& name : compileNames)
            compileBytes += static_cast<std::int64_t>(std::filesystem::file_size(root + "/src/" + name));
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
    std::vector<std::string> compileNames;
    std::int64_t compileBytes = 0;
};

// Argument 0 of every benchmark: 0 the large-file set, 1 the small-file set.
Corpus& corpus(const benchmark::State& state) {
    if (state.range(0) == 0) {
        static Corpus large(largeFiles);
        return large;
    }
    static Corpus small(smallFiles);
    return small;
}

void setLabel(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "large files" : "small files");
}

// Reads every entry of the set once; false when one is missing.
bool readPass(const Corpus& files, res::AbstractSource& source) {
    for (const auto& name : files.names) {
        std::vector<char> data;
        if (!source.loadResource(name, data)) return false;
        benchmark::DoNotOptimize(data.data());
    }
    return true;
}

std::unique_ptr<res::PackageSource> openPackage(const Corpus& files) {
    auto package = std::make_unique<res::Package>();
    package->openFile(files.root + "/all.gmp");
    return std::make_unique<res::PackageSource>(std::move(package));
}

// The archive layer other engines read their assets through, on a zip of the same files.
class PhysFsZip {
public:
    explicit PhysFsZip(const Corpus& files)
        : mounted(PHYSFS_init(nullptr) && PHYSFS_mount((files.root + "/all.zip").c_str(), nullptr, 1)) {}
    ~PhysFsZip() { PHYSFS_deinit(); }
    PhysFsZip(const PhysFsZip&) = delete;
    PhysFsZip& operator=(const PhysFsZip&) = delete;

    bool isMounted() const { return mounted; }
    // Reads every entry of the set once; false when one is missing or short.
    static bool readPass(const Corpus& files) {
        for (const auto& name : files.names) {
            PHYSFS_File* file = PHYSFS_openRead(name.c_str());
            if (!file) return false;
            std::vector<char> data(static_cast<std::size_t>(PHYSFS_fileLength(file)));
            const bool complete =
                PHYSFS_readBytes(file, data.data(), data.size()) == static_cast<PHYSFS_sint64>(data.size());
            PHYSFS_close(file);
            if (!complete) return false;
            benchmark::DoNotOptimize(data.data());
        }
        return true;
    }

private:
    bool mounted;
};

void BM_ReadAllThroughPackageSource(benchmark::State& state) {
    const Corpus& files = corpus(state);
    auto source = openPackage(files);
    for (auto _ : state)
        if (!readPass(files, *source)) state.SkipWithError("entry missing");
    state.SetBytesProcessed(state.iterations() * files.totalBytes);
    setLabel(state);
}
BENCHMARK(BM_ReadAllThroughPackageSource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAllThroughPhysFsZip(benchmark::State& state) {
    const Corpus& files = corpus(state);
    PhysFsZip zip(files);
    if (!zip.isMounted()) {
        state.SkipWithError("PhysFS could not mount the zip");
        return;
    }
    for (auto _ : state)
        if (!PhysFsZip::readPass(files)) state.SkipWithError("entry missing");
    state.SetBytesProcessed(state.iterations() * files.totalBytes);
    setLabel(state);
}
BENCHMARK(BM_ReadAllThroughPhysFsZip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAllThroughDirectorySource(benchmark::State& state) {
    const Corpus& files = corpus(state);
    res::DirectorySource source(files.root + "/src");
    for (auto _ : state)
        if (!readPass(files, source)) state.SkipWithError("entry missing");
    state.SetBytesProcessed(state.iterations() * files.totalBytes);
    setLabel(state);
}
BENCHMARK(BM_ReadAllThroughDirectorySource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lists every file and folder below the set's folder tree through a directory source.
void BM_ListDirectorySource(benchmark::State& state) {
    const Corpus& files = corpus(state);
    res::DirectorySource source(files.root + "/src");
    const auto everything = static_cast<fs::ListFlags>(1 | 2 | 4);
    std::size_t listed = 0;
    for (auto _ : state) listed = source.getResourceList("", everything).size();
    if (listed != files.names.size() + 10) state.SkipWithError("listing incomplete");
    setLabel(state);
}
BENCHMARK(BM_ListDirectorySource)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Mounting a package: argument 1 is 0 for opening the file and its header alone, 1 for the
// mount's opening, which also walks every record header to find entries the file cuts off.
void BM_MountPackage(benchmark::State& state) {
    const Corpus& files = corpus(state);
    const std::string path = files.root + "/all.gmp";
    const bool mount = state.range(1) == 1;
    for (auto _ : state) {
        std::unique_ptr<res::Package> package;
        if (mount) {
            package = res::PackageSource::openPackage(path);
        } else {
            package = std::make_unique<res::Package>();
            package->openFile(path);
        }
        if (!package->isOpen()) state.SkipWithError("package does not open");
        benchmark::DoNotOptimize(package.get());
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "large files" : "small files") +
                   (mount ? ", mount" : ", open only"));
}
BENCHMARK(BM_MountPackage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();

double clockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall and CPU seconds of one pass; the CPU time is that of the given clock (this thread's or
// the whole process's).
struct PassTime {
    double wall = 0;
    double cpu = 0;
    PassTime& operator+=(const PassTime& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

PassTime timePass(const std::function<bool()>& pass, bool& good, clockid_t cpuClock) {
    const double cpuStart = clockSeconds(cpuClock);
    const auto start = std::chrono::steady_clock::now();
    good = pass() && good;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {wall, clockSeconds(cpuClock) - cpuStart};
}

// The package reader and the zip reader take turns pass by pass, so both see the same load
// on a shared machine. The time is the package's; ratio is the zip's time over it (the
// package's speed in multiples of the zip's).
void BM_PackageReadAgainstPhysFsZip(benchmark::State& state) {
    const Corpus& files = corpus(state);
    auto source = openPackage(files);
    PhysFsZip zip(files);
    if (!zip.isMounted()) {
        state.SkipWithError("PhysFS could not mount the zip");
        return;
    }
    PassTime packageTime, zipTime;
    bool good = true;
    for (auto _ : state) {
        const PassTime package =
            timePass([&] { return readPass(files, *source); }, good, CLOCK_THREAD_CPUTIME_ID);
        zipTime += timePass([&] { return PhysFsZip::readPass(files); }, good, CLOCK_THREAD_CPUTIME_ID);
        packageTime += package;
        state.SetIterationTime(package.wall);
    }
    if (!good) state.SkipWithError("entry missing");
    state.SetBytesProcessed(state.iterations() * files.totalBytes);
    state.counters["zip_MBps"] =
        static_cast<double>(state.iterations() * files.totalBytes) / zipTime.wall / 1e6;
    state.counters["ratio"] = zipTime.wall / packageTime.wall;
    state.counters["cpu_ratio"] = zipTime.cpu / packageTime.cpu;
    setLabel(state);
}
BENCHMARK(BM_PackageReadAgainstPhysFsZip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

bool compileSet(const Corpus& files, unsigned threads) {
    res::PackageCompiler compiler;
    compiler.setSourcePath(files.root + "/src");
    compiler.setSourceFiles(files.compileNames);
    compiler.setPackageFile(files.root + "/compiled.gmp");
    compiler.setThreadCount(threads);
    compiler.setLogCallback([](Logger::Level, const std::string&) {});
    return compiler.compile();
}

// Arguments: the set, worker threads (0 = one per processor). CPU time is that of all threads.
void BM_Compile(benchmark::State& state) {
    const Corpus& files = corpus(state);
    for (auto _ : state)
        if (!compileSet(files, static_cast<unsigned>(state.range(1)))) state.SkipWithError("compile failed");
    state.SetBytesProcessed(state.iterations() * files.compileBytes);
    setLabel(state);
}
BENCHMARK(BM_Compile)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

std::vector<std::string> compileContents(const Corpus& files) {
    std::vector<std::string> contents;
    for (const auto& name : files.compileNames)
        contents.push_back(readFileToString(files.root + "/src/" + name));
    return contents;
}

// Every file compressed once with compress2 at level 8 on the calling thread.
void rawZlibPass(const std::vector<std::string>& contents, std::vector<Bytef>& output) {
    for (const auto& content : contents) {
        uLongf room = compressBound(content.size());
        output.resize(room);
        compress2(output.data(), &room, reinterpret_cast<const Bytef*>(content.data()), content.size(), 8);
        benchmark::DoNotOptimize(output.data());
    }
}

void BM_RawZlibLevel8(benchmark::State& state) {
    const Corpus& files = corpus(state);
    const std::vector<std::string> contents = compileContents(files);
    std::vector<Bytef> output;
    for (auto _ : state) rawZlibPass(contents, output);
    state.SetBytesProcessed(state.iterations() * files.compileBytes);
    setLabel(state);
}
BENCHMARK(BM_RawZlibLevel8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A build with one worker per processor and one-thread raw compress2 of the same files take
// turns. The time is the build's; speedup is the raw compression's time over it, to be held
// against cores (the processors the build uses).
void BM_CompileAgainstRawZlib(benchmark::State& state) {
    const Corpus& files = corpus(state);
    const std::vector<std::string> contents = compileContents(files);
    std::vector<Bytef> output;
    PassTime buildTime, rawTime;
    bool good = true;
    for (auto _ : state) {
        const PassTime build = timePass([&] { return compileSet(files, 0); }, good, CLOCK_PROCESS_CPUTIME_ID);
        rawTime += timePass(
            [&] {
                rawZlibPass(contents, output);
                return true;
            },
            good, CLOCK_THREAD_CPUTIME_ID);
        buildTime += build;
        state.SetIterationTime(build.wall);
    }
    if (!good) state.SkipWithError("compile failed");
    state.SetBytesProcessed(state.iterations() * files.compileBytes);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawTime.wall * 1e3 / iterations;
    state.counters["raw_cpu_ms"] = rawTime.cpu * 1e3 / iterations;
    state.counters["build_cpu_ms"] = buildTime.cpu * 1e3 / iterations;
    state.counters["speedup"] = rawTime.wall / buildTime.wall;
    // The raw pass's CPU time over the build's (all threads): what the build spends beyond
    // the compression itself.
    state.counters["cpu_ratio"] = rawTime.cpu / buildTime.cpu;
    state.counters["cores"] = std::max(1u, std::thread::hardware_concurrency());
    setLabel(state);
}
BENCHMARK(BM_CompileAgainstRawZlib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
