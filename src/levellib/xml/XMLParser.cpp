/*
 * Reads XML in one forward pass, a character at a time, and builds the document as it goes.
 * Outside tags, characters collect in a buffer that goes to the innermost open element when markup
 * starts; inside tags, a state machine gathers a token and acts on it once a later character ends
 * it. The stack of open elements links the two modes: a start tag pushes, an end tag must match
 * the top and pops it. The first violation throws, which drops the half-built document, and
 * ParseXML turns it into an error and a null result.
 */
#include "levellib/xml/XMLParser.h"

#include <vector>

namespace ossar {

namespace {

// Thrown by Reader::fail and caught in ParseXML. The message must point to a literal, as it is
// read after the Reader is gone.
struct ParseFailure {
    const char16_t* message;
    int32_t line;
    int32_t column;
    int32_t offset;
};

bool isNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_' || c == u':';
}

bool isTagSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Carriage returns are not looked for, as collectText keeps them out of the buffer.
String trimText(const String& text) {
    auto isTrimmed = [](char16_t c) { return c == u'\t' || c == u'\n' || c == u' '; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

class Reader {
public:
    Reader(std::u16string_view text, int32_t options) : text_(text), options_(options) {}

    Ref<XMLDoc> run() {
        // Each round moves pos_ forward or throws, so the loop ends.
        while (pos_ < text_.size()) {
            if (inTag_) {
                tagChar(text_[pos_]);
            } else {
                textChar(text_[pos_]);
            }
        }
        // Also catches input with no root at all, such as blanks or a lone comment.
        if (!open_.empty() || !doc_ || inTag_) fail(u"unexpected end of xml");
        return doc_;
    }

private:
    // For "<a b=c>" the states run Start, Name at a, Attributes at the space, AttrName at b,
    // AfterEquals, then Unquoted at c. Closing accepts just blanks and the final bracket.
    enum class State { Start, Name, Attributes, AttrName, AfterEquals, Unquoted, Quoted, Closing };

    [[noreturn]] void fail(const char16_t* message, int32_t extraColumn = 0) const {
        throw ParseFailure{message, line_, column_ + extraColumn, static_cast<int32_t>(pos_)};
    }

    // A carriage return moves no column, so CR LF counts as one line break.
    void advance(char16_t c) {
        ++pos_;
        if (c == u'\n') {
            ++line_;
            column_ = 1;
        } else if (c != u'\r') {
            ++column_;
        }
    }

    bool startsWith(std::u16string_view marker) const { return text_.substr(pos_, marker.size()) == marker; }

    // ---- text mode ----
    void textChar(char16_t c) {
        if (c == u'<') {
            // Ends the text run first, so that text and child elements keep their order.
            flushText();
            markup();
            return;
        }
        if (open_.empty()) {
            if (c == u'>') fail(u"unexpected close bracket");
            if (!isTagSpace(c)) fail(u"illegal character");
        } else if (c == u'>') {
            fail(u"unexpected close bracket");
        } else {
            collectText(c);
        }
        advance(c);
    }

    // Leading blanks are kept only without tidying and when the element already has text: "x", a
    // child, then " y" gives "x y", while "  x" at the start gives "x". Tidying also squeezes
    // blanks, so "a  b" becomes "a b".
    void collectText(char16_t c) {
        const bool tidy = (options_ & kXMLTidyText) != 0;
        if (c == u'\r') return;
        if (c == u'\n') {
            if ((options_ & kXMLDropLineFeeds) == 0) buffer_.push_back(c);
            return;
        }
        if (c == u' ' || c == u'\t') {
            if (buffer_.empty()) {
                if (!tidy && !open_.back()->GetValue().empty()) buffer_.push_back(c);
            } else if (!(tidy && (buffer_.back() == u' ' || buffer_.back() == u'\t'))) {
                buffer_.push_back(c);
            }
            return;
        }
        buffer_.push_back(c);
    }

    void flushText() {
        if (open_.empty() || buffer_.empty()) return;
        // A run of blanks and line feeds trims to nothing under tidying and then makes no text
        // node.
        String run = (options_ & kXMLTidyText) != 0 ? trimText(buffer_) : buffer_;
        if (!run.empty()) open_.back()->AddText(run);
        buffer_.clear();
    }

    void markup() {
        if (startsWith(u"<?xml")) {
            if (declarationSeen_) fail(u"duplicate xml format");
            if (doc_) fail(u"doc format should be defined before root node");
            pos_ += 5;
            column_ += 5;
            beginTag(State::Attributes, true);
        } else if (startsWith(u"<!DOCTYPE")) {
            skipDoctype();
        } else if (startsWith(u"<!--")) {
            pos_ += 4;
            skipUntil(u"-->", u"comment not closed");
        } else if (startsWith(u"<![CDATA[")) {
            if (open_.empty()) fail(u"unexepcted cdata");
            pos_ += 9;
            const size_t start = pos_;
            skipUntil(u"]]>", u"cdata not closed");
            // By now pos_ is behind the 3-character end marker. The text goes straight to the
            // element, so its blanks and carriage returns survive.
            const size_t length = pos_ - 3 - start;
            if (length > 0) open_.back()->AddText(text_.substr(start, length));
        } else {
            advance(u'<');
            beginTag(State::Start, false);
        }
    }

    void skipDoctype() {
        pos_ += 9;
        bool quoted = false;
        while (pos_ < text_.size()) {
            const char16_t c = text_[pos_];
            // A bracket inside double quotes does not end the declaration.
            if (c == u'>' && !quoted) {
                ++pos_;
                return;
            }
            if (c == u'"') quoted = !quoted;
            advance(c);
        }
        fail(u"doctype not closed");
    }

    void skipUntil(std::u16string_view marker, const char16_t* notClosed) {
        while (pos_ < text_.size()) {
            if (startsWith(marker)) {
                pos_ += marker.size();
                return;
            }
            advance(text_[pos_]);
        }
        fail(notClosed);
    }

    // ---- tag mode ----
    void beginTag(State state, bool declaration) {
        inTag_ = true;
        state_ = state;
        declaration_ = declaration;
        endTag_ = false;
        selfClosing_ = false;
        element_ = nullptr;
        token_.clear();
    }

    void tagChar(char16_t c) {
        // Comes first because brackets, slashes and the other kind of quote are plain text inside
        // a value.
        if (state_ == State::Quoted) {
            if (c == quote_) {
                setAttribute(attributeName_, token_);
                token_.clear();
                state_ = State::Attributes;
            } else {
                token_.push_back(c);
            }
            ++pos_;  // quoted values move neither column nor line
            return;
        }
        if (state_ == State::Closing) {
            closingChar(c);
            return;
        }
        if (isNameChar(c)) {
            nameChar(c);
        } else if (isTagSpace(c)) {
            completeToken(c);
        } else {
            // This call advances by itself, as the end of a declaration takes two characters.
            punctuation(c);
            return;
        }
        advance(c);
    }

    void closingChar(char16_t c) {
        if (isTagSpace(c)) {
            advance(c);
            return;
        }
        if (c != u'>') fail(u"unexpected character");
        if (declaration_) fail(u"unexpected close bracket");
        finishTag();
        advance(c);
    }

    void nameChar(char16_t c) {
        switch (state_) {
            case State::Start:
                state_ = State::Name;
                break;
            case State::Attributes:
                state_ = State::AttrName;
                break;
            case State::AfterEquals:
                state_ = State::Unquoted;
                break;
            default:
                break;
        }
        token_.push_back(c);
    }

    void punctuation(char16_t c) {
        switch (c) {
            case u'=':
                // A blank before the sign has already stored the name as an attribute without
                // value, so "a =1" fails here while "a= 1" passes.
                if (state_ != State::AttrName) fail(u"unexpected equals", 1);
                attributeName_ = std::move(token_);
                token_.clear();
                state_ = State::AfterEquals;
                break;
            case u'"':
            case u'\'':
                if (state_ != State::AfterEquals) fail(u"unexpected quote");
                quote_ = c;
                token_.clear();
                state_ = State::Quoted;
                break;
            case u'/':
                slash();
                break;
            case u'>':
                // Refuses "<>", "<a b=>", "</>" and a declaration closed without its question
                // mark.
                if (state_ == State::Start || state_ == State::AfterEquals || declaration_ ||
                    (endTag_ && token_.empty())) {
                    fail(u"unexpected close bracket");
                }
                completeToken(c);
                finishTag();
                break;
            case u'?':
                if (!declaration_ || pos_ + 1 >= text_.size() || text_[pos_ + 1] != u'>') {
                    fail(u"unexpected questionmark");
                }
                completeToken(c);
                declarationSeen_ = true;
                inTag_ = false;
                pos_ += 2;
                column_ += 1;
                return;
            default:
                fail(u"illegal character");
        }
        advance(c);
    }

    void slash() {
        if (state_ == State::Start && !endTag_) {
            endTag_ = true;
            state_ = State::Name;
            return;
        }
        // A slash cannot follow an unquoted value: "<a b=c/>" fails, while "<a b/>" passes.
        if (endTag_ || state_ == State::AfterEquals || state_ == State::Unquoted) fail(u"unexpected slash");
        completeToken(u'/');
        selfClosing_ = true;
        state_ = State::Closing;
    }

    // Acts on the finished token according to the state it was read in; with nothing pending it
    // does nothing, so extra blanks have no effect. An element is made as soon as its name ends,
    // so it exists before its first attribute arrives.
    void completeToken(char16_t completing) {
        switch (state_) {
            case State::Name:
                if (token_.empty()) return;
                if (endTag_) {
                    // Compared lower-cased, so "Item" may be closed by "item".
                    if (open_.empty() || toLower(token_) != open_.back()->GetLowerName())
                        fail(u"mismatched end tag", 1);
                    state_ = State::Closing;
                } else {
                    createElement(completing);
                    state_ = State::Attributes;
                }
                token_.clear();
                break;
            case State::AttrName:
                setAttribute(token_, String());
                token_.clear();
                state_ = State::Attributes;
                break;
            case State::Unquoted:
                setAttribute(attributeName_, token_);
                token_.clear();
                state_ = State::Attributes;
                break;
            default:
                break;
        }
    }

    void createElement(char16_t completing) {
        XMLNode* element = nullptr;
        if (!open_.empty()) {
            element = open_.back()->AddChild(token_);
        } else if (!doc_) {
            doc_ = XMLDoc::Create(token_);
            doc_->version = version_;
            doc_->encoding = encoding_;
            element = doc_.get();
        } else {
            fail(u"duplicate root");
        }
        element->line = completing == u'\n' ? line_ + 1 : line_;
        element->column = completing == u'\n' ? 1 : (completing == u'\r' ? column_ : column_ + 1);
        element->offset = static_cast<int32_t>(pos_);
        element_ = element;
    }

    void setAttribute(const String& name, const String& value) {
        if (declaration_) {
            // Declaration names must match in this exact case; others are read and dropped.
            if (name == u"version") version_ = value;
            if (name == u"encoding") encoding_ = value;
            return;
        }
        element_->SetAttribute(name, value);
    }

    void finishTag() {
        inTag_ = false;
        if (endTag_) {
            open_.pop_back();
        } else if (!selfClosing_) {
            // A self-closed element is already complete and is not pushed; as the root it leaves
            // the stack empty, which run accepts.
            open_.push_back(element_);
        }
    }

    std::u16string_view text_;
    int32_t options_;
    size_t pos_ = 0;
    int32_t line_ = 1;
    int32_t column_ = 1;
    Ref<XMLDoc> doc_;
    // The chain from the root to the innermost open element; doc_ keeps these nodes alive.
    std::vector<XMLNode*> open_;
    String buffer_;
    bool inTag_ = false;
    State state_ = State::Start;
    bool declaration_ = false;
    bool declarationSeen_ = false;
    bool endTag_ = false;
    bool selfClosing_ = false;
    // The element of the current start tag; null until its name has ended, and throughout end tags
    // and declarations.
    XMLNode* element_ = nullptr;
    String token_;
    String attributeName_;
    char16_t quote_ = u'"';
    String version_;
    String encoding_;
};

}  // namespace

Ref<XMLDoc> ParseXML(std::u16string_view text, XMLError* error, int32_t options) {
    XMLError scratch;
    XMLError& err = error ? *error : scratch;
    // Clears what an earlier parse left; empty input then reports positions of -1.
    err.Reset();
    if (text.empty()) {
        err.error = true;
        err.message = u"no xml data";
        return nullptr;
    }
    try {
        return Reader(text, options).run();
    } catch (const ParseFailure& failure) {
        err.error = true;
        err.message = failure.message;
        err.line = failure.line;
        err.column = failure.column;
        err.offset = failure.offset;
        return nullptr;
    }
}

}  // namespace ossar
