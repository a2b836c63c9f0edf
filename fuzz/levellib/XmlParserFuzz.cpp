// Feeds arbitrary bytes to the XML reader (widened as the game-data text is), then writes and
// queries whatever document results.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "levellib/xml/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ossar;
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    const String text = widen(bytes);
    for (int32_t options = 0; options < 4; ++options) {
        XMLError error;
        Ref<XMLDoc> doc = ParseXML(text, &error, options);
        if (!doc) {
            if (!error.error || error.ToString().empty()) __builtin_trap();
            continue;
        }
        if (error.error) __builtin_trap();
        // Values are written unescaped, so the written text need not parse again; it must only be made.
        if (doc->Export(options | XMLNode::kShortEmpty).empty()) __builtin_trap();
        XMLNode* first = doc->GetFirstChild();
        first->GetChildAtPath(u"a");
        doc->GetChildrenMatching(u"", u"id=1&@value=x");
        doc->AddChildCopy(doc.get(), true);
        doc->RemoveChild(first);
    }
    return 0;
}
