/*
 * Small helpers for path text, the file system, strings, time texts and one geometry test, all
 * free functions without shared state apart from a logger. File-system calls mostly use error-code
 * overloads or orOnFailure, so a failure comes back as false or an empty string. Both listings run
 * through listEntries, which starts traverseDirectory; that classifies each entry with readType,
 * asks the collector whether to keep it, and reports trouble through Walk::fail, which either
 * throws or records the path. The time and size texts build on fillStringWithChar for zero
 * padding.
 */
#include "foundation/Utilities.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "foundation/Logger.h"
#include "foundation/TemporaryFile.h"

namespace stdfs = std::filesystem;

namespace {

bool hasSeparator(const std::string& text) { return text.find_first_of("/\\") != std::string::npos; }

// Runs a file-system operation, turning any standard exception into the given failure value.
template <typename T, typename F>
T orOnFailure(T failure, F&& operation) {
    // Only exceptions derived from std::exception are turned into the failure value, which
    // includes failed allocations; anything else passes through to the caller.
    try {
        return operation();
    } catch (const std::exception&) {
        return failure;
    }
}

// Decides by an entry's type (regular, directory or unknown; links followed) whether the
// walk collects it.
using Collector = bool (*)(stdfs::file_type);

struct Walk {
    std::string base;
    bool recursive;
    Collector collect;
    std::vector<std::string>& out;
    // Null: the first error of the file-system layer is thrown, as the layer would throw it.
    std::vector<std::string>* unreadable;

    // Returns only when there is a list to record in, so callers must still skip the entry or
    // folder afterwards.
    void fail(const char* what, const stdfs::path& path, std::error_code error) const {
        if (!unreadable) throw stdfs::filesystem_error(what, path, error);
        unreadable->push_back(path.generic_string() + " (" + error.message() + ")");
    }
};

// An entry can vanish between the listing and the look at its type, and a dangling link has no
// target; both give one of these codes.
bool isMissing(std::error_code error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// Regular, directory, unknown for any other kind, or none when the type cannot be read. The
// type the folder listing gave is used as it is: only links cost a look at their target. A
// dangling link is no error: it is simply not collected.
stdfs::file_type readType(const stdfs::directory_entry& entry, const Walk& walk) {
    std::error_code error;
    if (entry.is_regular_file(error)) return stdfs::file_type::regular;
    if (!error && entry.is_directory(error)) return stdfs::file_type::directory;
    // Reached without an error when the entry is neither a file nor a directory, for example a
    // socket or a device.
    if (!error || isMissing(error)) return stdfs::file_type::unknown;
    walk.fail("status", entry.path(), error);
    return stdfs::file_type::none;
}

// Depth first: a folder is collected before its contents. The prefix is the path relative to the
// base, empty for the base itself, and collected names are relative in the same way, such as
// "sub/file.txt".
void traverseDirectory(const Walk& walk, const std::string& prefix) {
    const stdfs::path folder = prefix.empty() ? walk.base : walk.base + "/" + prefix;
    std::error_code error;
    stdfs::directory_iterator it(folder, error);
    if (error) return walk.fail("directory iterator cannot open directory", folder, error);
    // A failed increment sets the error and makes the iterator equal to the end, so the loop stops
    // and the check after it reports the failure.
    for (const stdfs::directory_iterator end; it != end; it.increment(error)) {
        const stdfs::directory_entry& entry = *it;
        const stdfs::file_type type = readType(entry, walk);
        // The failure has been recorded by readType already; the walk goes on with the next entry.
        if (type == stdfs::file_type::none) continue;
        const std::string name = entry.path().filename().string();
        const std::string relative = prefix.empty() ? name : prefix + "/" + name;
        if (walk.collect(type)) walk.out.push_back(relative);
        std::error_code linkError;
        // Links to directories may be collected but are not entered, since a link to a parent
        // folder would make the recursion endless.
        if (walk.recursive && type == stdfs::file_type::directory && !entry.is_symlink(linkError)) {
            traverseDirectory(walk, relative);
        }
    }
    if (error) walk.fail("directory iterator cannot advance", folder, error);
}

// Returns false without touching the output when the path is not a directory. New names are
// appended, so if the walk throws, those found so far stay in the list, unsorted.
bool listEntries(const std::string& path, std::vector<std::string>& out, bool recursive, bool sorted,
                 Collector collect, std::vector<std::string>* unreadable) {
    if (!isDirectory(path)) return false;
    const auto firstNew = static_cast<std::ptrdiff_t>(out.size());
    traverseDirectory(Walk{path, recursive, collect, out, unreadable}, "");
    // Sorts only the names added by this call; what the caller had in the list before keeps its
    // place.
    if (sorted) std::sort(out.begin() + firstNew, out.end());
    return true;
}

// The rounded tenths are kept in 64 bits, so every byte count has an exact one-decimal text.
std::string scaled(std::uint64_t bytes, long double divisor, const char* unit) {
    // Adding 0.5 before the truncating cast rounds halves up: 1250 bytes over 1e3 gives 12.5
    // tenths, then 13, and so "1.3 KB".
    const auto tenths = static_cast<std::int64_t>(static_cast<long double>(bytes) / divisor * 10 + 0.5L);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + unit;
}

// Pads 7 to "07"; a value of more than two digits is not cut.
std::string twoDigits(long long value) { return fillStringWithChar(std::to_string(value), '0', 2); }

double roundToHundredths(double value) {
    // The cast truncates toward zero, so the half takes the sign of the value: 1.236 becomes
    // 124.1, then 124, then 1.24.
    return static_cast<double>(static_cast<long long>(value * 100 + (value < 0 ? -0.5 : 0.5))) / 100;
}

}  // namespace

// ---- path text ----

std::string extractFileExtension(const std::string& path) {
    // The result includes the dot, and only the last one counts: "a.tar.gz" gives ".gz". In
    // "dir.d/file" the text after the dot holds a separator, so there is no extension.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return {};
    std::string extension = path.substr(dot);
    return hasSeparator(extension) ? std::string() : extension;
}

std::size_t lengthWithoutExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A separator after the last dot means that the dot belongs to a folder name, so the whole
    // path is kept. A name that starts with its only dot, such as ".profile", counts as all
    // extension and gives 0.
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos)
        return path.size();
    return dot;
}

std::string removeFileExtension(const std::string& path) {
    return path.substr(0, lengthWithoutExtension(path));
}

std::string extractFileName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    // A path that ends in a separator has an empty file name.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string removeFileName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    // The separator itself is dropped too, so "/file" gives an empty string just as "file" does.
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string joinPaths(const std::string& first, const std::string& second) {
    // A slash is added only between two non-empty parts that have none at the joint; slashes
    // already there are neither merged nor removed.
    if (!first.empty() && first.back() != '/' && !second.empty() && second.front() != '/') {
        return first + "/" + second;
    }
    return first + second;
}

// ---- file system ----

bool fileExists(const std::string& path) {
    std::error_code error;
    // Links are followed, so a dangling link does not exist by this test. An error also reads as
    // false.
    return stdfs::exists(path, error);
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return stdfs::is_regular_file(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return stdfs::is_directory(path, error);
}

bool createDirectory(const std::string& path, bool withParents) {
    // An existing folder counts as success; create_directory would return false for it because it
    // created nothing.
    if (isDirectory(path)) return true;
    std::error_code error;
    if (withParents) {
        const std::size_t first = path.find('/');
        for (std::size_t p = first == std::string::npos ? first : path.find('/', first + 1);
             p != std::string::npos; p = path.find('/', p + 1)) {
            const std::string prefix = path.substr(0, p);
            if (!isDirectory(prefix) && !stdfs::create_directory(prefix, error)) return false;
        }
    }
    return stdfs::create_directory(path, error);
}

bool moveFile(const std::string& source, const std::string& destination) {
    std::error_code error;
    // A rename copies no content, so it fails when source and destination lie on different file
    // systems.
    stdfs::rename(source, destination, error);
    return !error;
}

bool deleteFile(const std::string& path) {
    std::error_code error;
    // The check is needed because remove also deletes empty directories. symlink_status looks at
    // the link itself, so a link to a folder is removed as a link and its target stays.
    if (stdfs::is_directory(stdfs::symlink_status(path, error))) return false;
    return stdfs::remove(path, error);
}

bool deleteDirectory(const std::string& path, bool recursive) {
    std::error_code error;
    // Links to folders are refused here rather than followed. For a recursive delete, a path that
    // is already gone counts as success.
    if (!stdfs::is_directory(stdfs::symlink_status(path, error))) return recursive && !fileExists(path);
    // Without recursion only an empty folder can be removed.
    if (!recursive) return stdfs::remove(path, error);
    stdfs::remove_all(path, error);
    // Success is judged by whether the path is gone, not by how many entries were removed.
    return !fileExists(path);
}

// The content goes to a temporary file that replaces the target only once it is whole
// and on disk: a full disk or a crash leaves the old file as it was.
bool writeStringToFile(const std::string& path, const std::string& content) {
    return orOnFailure(false, [&] {
        TemporaryFile file(path);
        // The commit runs only after a complete write; if either step fails, the failure text is
        // logged below.
        if (file.write(content.data(), content.size()) && file.commit()) return true;
        static Logger log("FileSystem");
        log.error("Failed to write file '{}': {}", path, file.getFailure());
        return false;
    });
}

// A missing, unreadable or empty file gives the same empty string, so callers that must tell them
// apart need a check of their own.
std::string readFileToString(const std::string& path, std::size_t maxSize) {
    return orOnFailure(std::string(), [&] {
        // Folders, pipes and devices are turned away before opening, as they have no usable size
        // and opening a pipe could block.
        if (!isRegularFile(path)) return std::string();
        std::ifstream file(path, std::ios::binary);
        if (!file) return std::string();
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        // tellg answers -1 on failure, which would become a huge length once cast to size_t.
        if (size < 0) return std::string();
        file.seekg(0, std::ios::beg);
        // A file that shrinks meanwhile leaves the missing tail as zero bytes.
        std::string content(std::min(static_cast<std::size_t>(size), maxSize), '\0');
        file.read(content.data(), static_cast<std::streamsize>(content.size()));
        return content;
    });
}

bool listFiles(const std::string& path, std::vector<std::string>& out, bool recursive, bool sorted,
               std::vector<std::string>* unreadable) {
    // The lambda captures nothing, so it converts to the plain function pointer that Collector is.
    // Links to regular files are listed too, since readType follows them.
    return listEntries(
        path, out, recursive, sorted, [](stdfs::file_type type) { return type == stdfs::file_type::regular; },
        unreadable);
}

bool listDirectories(const std::string& path, std::vector<std::string>& out, bool recursive, bool sorted,
                     std::vector<std::string>* unreadable) {
    return listEntries(
        path, out, recursive, sorted,
        [](stdfs::file_type type) { return type == stdfs::file_type::directory; }, unreadable);
}

// ---- text ----

std::string toUppercase(std::string text) {
    // The cast to unsigned char matters: a negative char passed to toupper is undefined behaviour.
    // Text is converted byte by byte, here and in the functions below.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string toLowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string capitalize(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string uncapitalize(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal takes only the start of b and would
    // otherwise read past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool stringStartsWith(const std::string& text, const std::string& prefix) { return text.starts_with(prefix); }

bool stringEndsWith(const std::string& text, const std::string& suffix) { return text.ends_with(suffix); }

std::string joinString(const std::vector<std::string>& items, const std::string& separator) {
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) result += separator;
        result += items[i];
    }
    return result;
}

// With "," as delimiter, "a,,b," gives "a", "" and "b", or just "a" and "b" when empty pieces are
// dropped. Empty text gives no pieces at all.
std::vector<std::string> splitString(std::string text, const std::string& delimiters, bool dropEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t pos = text.find_first_of(delimiters); pos != std::string::npos;
         pos = text.find_first_of(delimiters, start)) {
        if (pos != start || !dropEmpty) pieces.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // After a trailing delimiter start equals the text's size, so nothing is added.
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::string fillStringWithChar(std::string text, char fill, unsigned width) {
    // Pads on the left. The comparison also keeps the unsigned subtraction from wrapping; text
    // that is already wide enough is returned uncut.
    if (text.size() < width) text.insert(0, width - text.size(), fill);
    return text;
}

std::string getTimeString() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[80];
    // "%X" is the time of day in the form of the current C locale. strftime returns 0 if the text
    // does not fit, which gives an empty string.
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%X", &local);
    return std::string(buffer, length);
}

// The unit is chosen from the exact count before rounding: 1'234'567 bytes falls in the MB range
// and reads "1.2 MB".
std::string getByteSizeString(std::uint64_t bytes) {
    if (bytes <= 999) return std::to_string(bytes) + " B";
    if (bytes <= 999'999) return scaled(bytes, 1e3L, " KB");
    if (bytes <= 999'999'999) return scaled(bytes, 1e6L, " MB");
    return scaled(bytes, 1e9L, " GB");
}

// Fractions of a second are cut off: 65.9 seconds reads "1:05" and 3725 seconds "1:02:05". Hours
// appear, and minutes are padded, only from one hour up.
std::string getRoughSfTimeString(sf::Time time) {
    const float s = time.asSeconds();
    const auto minutes = static_cast<long long>(s / 60) % 60;
    const auto seconds = static_cast<long long>(s) % 60;
    if (time >= sf::seconds(3600)) {
        const auto hours = static_cast<long long>(s / 60 / 60);
        return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
    }
    return std::to_string(minutes) + ":" + twoDigits(seconds);
}

// The unit grows with the duration: whole microseconds, then milliseconds and seconds with two
// decimals, then minutes, and from one hour on the rough form without fractions.
std::string getSfTimeString(sf::Time time) {
    const std::int64_t us = time.asMicroseconds();
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    if (us < 1000) {
        out << us << "us";
    } else if (us < 1'000'000) {
        out << roundToHundredths(static_cast<double>(us) / 1e3) << "ms";
    } else if (us < 60'000'000) {
        out << roundToHundredths(static_cast<double>(us) / 1e6) << "s";
    } else if (us < 3'600'000'000LL) {
        const std::int64_t wholeSeconds = us / 1'000'000;
        // Hundredths are truncated here, not rounded. For 83'456'789 us there are 83 whole seconds
        // and 83456 ms; 8345 - 8300 leaves 45, so the text is "1:23.45".
        const std::int64_t ms = us / 1000;
        out << wholeSeconds / 60 << ":" << twoDigits(wholeSeconds % 60) << "."
            << twoDigits(ms / 10 - (ms / 1000) * 100);
    } else {
        return getRoughSfTimeString(time);
    }
    return out.str();
}

bool pointInPoly(const std::vector<sf::Vector2<float>>& polygon, sf::Vector2<float> point) {
    bool inside = false;
    // j trails i by one and starts at the last corner, which closes the polygon. For an empty
    // polygon the subtraction wraps, but the loop body does not run and the result is false.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto& a = polygon[i];
        const auto& b = polygon[j];
        // Only edges with ends on different sides of the point's height count. This skips
        // horizontal edges, so the division below has no zero divisor, and a corner shared by two
        // edges is not counted twice when the outline passes through it.
        if ((a.y > point.y) != (b.y > point.y)) {
            const float x = a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y);
            // Counts crossings to the right of the point. In a square from (0,0) to (10,10), the
            // point (5,5) has edges at x = 0 and x = 10; only the latter flips the flag, so it is
            // inside.
            if (x > point.x) inside = !inside;
        }
    }
    return inside;
}
