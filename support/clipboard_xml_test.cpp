/*
 * Puts different contents into an in-memory clipboard and checks which of them ClipboardHasXml
 * accepts.
 */
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/test_app.h"
#include "support/clipboard_xml.h"

using namespace tavu;

TEST(ClipboardXml, OnlyTextThatParsesAsXmlCounts) {
    platform::EnsureTestApp();
    platform::MemoryClipboardStore clip;
    platform::SetClipboardStoreForTesting(&clip);
    auto put = [&clip](const std::string& text) {
        // Clearing first leaves the text as the only format. ClipboardHasXml asks for
        // kClipboardOemText, so the accepted cases also need the platform layer to answer that
        // from kClipboardText.
        clip.formats.clear();
        clip.formats[platform::kClipboardText] = std::vector<uint8_t>(text.begin(), text.end());
        clip.formats[platform::kClipboardText].push_back(0);
    };
    EXPECT_FALSE(ClipboardHasXml()) << "no text";
    put("<Vector><Rect x=\"1\"/></Vector>");
    EXPECT_TRUE(ClipboardHasXml());
    put("<?xml version=\"1.0\"?>\n<Objects/>");
    EXPECT_TRUE(ClipboardHasXml());
    put("plain words");
    EXPECT_FALSE(ClipboardHasXml());
    put("<open><unclosed></open>");
    EXPECT_FALSE(ClipboardHasXml());
    put("");
    EXPECT_FALSE(ClipboardHasXml());
    // A picture alone is no text.
    clip.formats.clear();
    clip.formats[platform::kClipboardDib] = std::vector<uint8_t>(40, 0);
    EXPECT_FALSE(ClipboardHasXml());
    // The store is a local object, so it must be taken out of use before the test returns.
    platform::SetClipboardStoreForTesting(nullptr);
}
