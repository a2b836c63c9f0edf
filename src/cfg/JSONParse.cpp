#include "cfg/JSONParse.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace cfg {

namespace {

// Numbers are converted at full precision, so that a number saved and loaded again is the same.
constexpr unsigned PARSE_FLAGS =
    rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag | rapidjson::kParseFullPrecisionFlag;

// Forwards parse events to the document and stops the parse when arrays and objects
// nest too deeply or a number is too large for a double (JSON text has no infinity to save
// it as).
class DepthLimiter {
public:
    explicit DepthLimiter(rapidjson::Document& document) : document(document) {}

    bool tooDeep() const { return exceeded; }
    bool tooBig() const { return infinite; }

    bool Null() { return document.Null(); }
    bool Bool(bool b) { return document.Bool(b); }
    bool Int(int i) { return document.Int(i); }
    bool Uint(unsigned u) { return document.Uint(u); }
    bool Int64(int64_t i) { return document.Int64(i); }
    bool Uint64(uint64_t u) { return document.Uint64(u); }
    bool Double(double d) {
        infinite = !std::isfinite(d);
        return !infinite && document.Double(d);
    }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
        return document.RawNumber(str, length, copy);
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return document.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return document.Key(str, length, copy);
    }
    bool StartObject() { return enter() && document.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { return leave() && document.EndObject(count); }
    bool StartArray() { return enter() && document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return leave() && document.EndArray(count); }

private:
    bool enter() {
        exceeded = ++depth > MAX_JSON_NESTING_DEPTH;
        return !exceeded;
    }
    bool leave() {
        --depth;
        return true;
    }

    rapidjson::Document& document;
    unsigned depth = 0;
    bool exceeded = false;
    bool infinite = false;
};

std::string describeError(const DepthLimiter& limiter, rapidjson::ParseErrorCode code) {
    if (limiter.tooDeep()) return "The document is nested too deeply.";
    if (limiter.tooBig()) return rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig);
    return rapidjson::GetParseError_En(code);
}

}  // namespace

std::optional<JSONParseError> parseJSON(rapidjson::Document& document, const char* data, std::size_t size) {
    document = rapidjson::Document();
    rapidjson::MemoryStream memory(data, size);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
    rapidjson::Reader reader;
    DepthLimiter limiter(document);
    auto parse = [&](rapidjson::Document&) { return !reader.Parse<PARSE_FLAGS>(input, limiter).IsError(); };
    document.Populate(parse);
    if (reader.HasParseError()) {
        document = rapidjson::Document();
        return JSONParseError{describeError(limiter, reader.GetParseErrorCode()), reader.GetErrorOffset()};
    }
    // The reader takes a NUL byte for the end of the text: whatever stands from there on
    // follows the root value as much as any other byte would.
    if (memory.Tell() < size) {
        document = rapidjson::Document();
        return JSONParseError{rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular),
                              memory.Tell()};
    }
    return std::nullopt;
}

}  // namespace cfg
