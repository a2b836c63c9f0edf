#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Path text. "/" and "\" both count as separators, except in joinPaths.
std::string extractFileExtension(const std::string& path);
std::string removeFileExtension(const std::string& path);
// The length of the path without its extension: what removeFileExtension keeps.
std::size_t lengthWithoutExtension(std::string_view path);
std::string extractFileName(const std::string& path);
std::string removeFileName(const std::string& path);
std::string joinPaths(const std::string& first, const std::string& second);

// File system. None of these throws for a missing or unreadable path, except the
// two listings, which pass the file-system layer's errors on to the caller unless they are
// given an `unreadable` list: then folders that cannot be opened and entries whose type
// cannot be read are left out, each added to that list as "<path> (<reason>)".
bool fileExists(const std::string& path);
bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);
bool createDirectory(const std::string& path, bool withParents = false);
bool moveFile(const std::string& source, const std::string& destination);
bool deleteFile(const std::string& path);
bool deleteDirectory(const std::string& path, bool recursive = false);
bool writeStringToFile(const std::string& path, const std::string& content);
std::string readFileToString(const std::string& path,
                             std::size_t maxSize = std::numeric_limits<std::size_t>::max());
bool listFiles(const std::string& path, std::vector<std::string>& out, bool recursive = false,
               bool sorted = false, std::vector<std::string>* unreadable = nullptr);
bool listDirectories(const std::string& path, std::vector<std::string>& out, bool recursive = false,
                     bool sorted = false, std::vector<std::string>* unreadable = nullptr);

// Text.
std::string toUppercase(std::string text);
std::string toLowercase(std::string text);
std::string capitalize(std::string text);
std::string uncapitalize(std::string text);
bool equalsIgnoreCase(const std::string& a, const std::string& b);
bool stringStartsWith(const std::string& text, const std::string& prefix);
bool stringEndsWith(const std::string& text, const std::string& suffix);
std::string joinString(const std::vector<std::string>& items, const std::string& separator);
// delimiters is a set of single characters; a trailing delimiter never yields an empty piece.
std::vector<std::string> splitString(std::string text, const std::string& delimiters, bool dropEmpty = false);
std::string fillStringWithChar(std::string text, char fill, unsigned width);
std::string getTimeString();
std::string getByteSizeString(std::uint64_t bytes);
std::string getRoughSfTimeString(sf::Time time);
std::string getSfTimeString(sf::Time time);
// Even-odd rule over the closed polygon.
bool pointInPoly(const std::vector<sf::Vector2<float>>& polygon, sf::Vector2<float> point);
