/*
 * Turns a query text into a list of conditions and tests XML nodes against it. Items are separated
 * by '&' and are an attribute name, a name with a value, or a special item marked by '@':
 * kind=2&lit&@value=7 asks for kind equal to 2, lit present and the node's own value equal to 7.
 * QueryReader does the reading and Test requires each item to hold.
 */
#include "levellib/xml/XMLAttributeQuery.h"

#include "levellib/xml/XMLNode.h"

namespace ossar {

namespace {
bool isIdChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_';
}

class QueryReader {
public:
    explicit QueryReader(std::vector<XMLAttributeQueryItem>& items) : items_(items) {}

    void read(std::u16string_view text) {
        const size_t n = text.size();
        for (size_t i = 0; i < n; ++i) {
            const char16_t c = text[i];
            // The next character is taken literally, so an escaped '&' can be part of a value or a
            // name. A backslash at the very end is kept in a value and dropped from a name.
            if (c == u'\\') {
                if (i + 1 < n) {
                    collect(text[++i]);
                } else if (inValue_) {
                    item_.value.push_back(c);
                }
            } else if (c == u'&') {
                endItem(inValue_);
            } else if (!inValue_) {
                readIdChar(c);
            } else if (c == u'=') {
                // A further '=' inside a value restarts it, so a=b=c asks for c; as the last
                // character it ends the item with what was read so far.
                if (i + 1 == n) {
                    endItem(true);
                    return;
                }
                item_.value.clear();
            } else {
                item_.value.push_back(c);
            }
        }
        // A last item such as a= has no value and asks just for presence, whereas in a=&b the '&'
        // ends it with an empty value to match.
        endItem(!item_.value.empty());
    }

private:
    void collect(char16_t c) { (inValue_ ? item_.value : item_.id).push_back(c); }

    void readIdChar(char16_t c) {
        // Other characters, such as spaces, are skipped, as are an '=' before any name and an '@'
        // after its start.
        if (isIdChar(c)) {
            item_.id.push_back(c);
        } else if (c == u'@' && item_.id.empty()) {
            item_.special = true;
        } else if (c == u'=' && !item_.id.empty()) {
            inValue_ = true;
        }
    }

    void endItem(bool hasValue) {
        item_.hasValue = hasValue;
        // Items without a name are dropped, so a doubled '&' adds nothing.
        if (!item_.id.empty()) items_.push_back(std::move(item_));
        // The moved-from item must be reset, or its flags would carry over into the next one.
        item_ = XMLAttributeQueryItem();
        inValue_ = false;
    }

    std::vector<XMLAttributeQueryItem>& items_;
    XMLAttributeQueryItem item_;
    bool inValue_ = false;
};
}  // namespace

void XMLAttributeQuery::Parse(std::u16string_view text) {
    items_.clear();
    QueryReader(items_).read(text);
}

bool XMLAttributeQuery::Test(const XMLNode& node) const {
    for (const auto& item : items_) {
        if (item.special) {
            // Special items other than value, and @value without a value, pass unchecked.
            if (item.id == u"value" && item.hasValue && node.GetValue() != item.value) return false;
            continue;
        }
        const XMLAttribute* attribute = node.FindAttribute(item.id);
        if (!attribute) return false;
        if (item.hasValue && attribute->value != item.value) return false;
    }
    // A query without items matches every node.
    return true;
}

}  // namespace ossar
