#include "platform/store/PreferenceCodec.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

TEST(PreferenceCodecTest, BoolIsTrueOnlyForTheInt1) {
    auto store = PreferenceStore::OpenInMemory();
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case& item : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(item.stored);
        store->SetInt("Shadows", item.stored);
        EXPECT_EQ(PreferenceCodec::GetBool(*store, "Shadows", true), item.expected);
        EXPECT_EQ(PreferenceCodec::GetBool(*store, "Shadows", false), item.expected);
    }
    // A text that reads as an integer is that integer; any other text is no int.
    store->SetString("AsText", "1");
    store->SetString("AsWord", "true");
    for (const bool fallback : {true, false}) {
        EXPECT_EQ(PreferenceCodec::GetBool(*store, "Missing", fallback), fallback);
        EXPECT_TRUE(PreferenceCodec::GetBool(*store, "AsText", fallback));
        EXPECT_EQ(PreferenceCodec::GetBool(*store, "AsWord", fallback), fallback);
    }
    PreferenceCodec::SetBool(*store, "AntiAliasing", true);
    EXPECT_EQ(store->GetInt("AntiAliasing", -1), 1);
    PreferenceCodec::SetBool(*store, "AntiAliasing", false);
    EXPECT_EQ(store->GetInt("AntiAliasing", -1), 0);
}

TEST(PreferenceCodecTest, ColourTextHasTheKnownByteLayout) {
    // Bytes: 00 | 00 00 80 3F | 00 00 00 00 | 00 00 00 00 | 00 00 80 3F, in groups of three:
    // 000000 0000803F 00 ... -> "AAAA" "gD8A" "AAAA" "AAAA" "AAAA" and the last two bytes 80 3F -> "gD8=".
    EXPECT_EQ(PreferenceCodec::EncodeColor({1.0f, 0.0f, 0.0f, 1.0f}), "AAAAgD8AAAAAAAAAAAAAgD8=");
    // 0.5 = 3F000000, 0.25 = 3E800000, -2 = C0000000, 0.75 = 3F400000.
    EXPECT_EQ(PreferenceCodec::EncodeColor({0.5f, 0.25f, -2.0f, 0.75f}), "AAAAAD8AAIA+AAAAwAAAQD8=");
}

TEST(PreferenceCodecTest, DecodesEveryKindOfText) {
    const Color zero = Color::Clear();
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Valid base64 with a wrong tag or fewer than 17 bytes gives the zero colour; nullopt is kept
    // for text that is not valid base64.
    const Case cases[] = {
        {"AAAAgD8AAAAAAAAAAAAAgD8=", Color{1.0f, 0.0f, 0.0f, 1.0f}},
        {"AAAAAD8AAIA+AAAAwAAAQD8=", Color{0.5f, 0.25f, -2.0f, 0.75f}},
        {"AAAAgD8AAAAAAAAAAAAAgD8AAAA=", Color{1.0f, 0.0f, 0.0f, 1.0f}},  // extra bytes after alpha
        {"", zero},                                                       // no bytes at all
        {"AA==", zero},                                                   // the tag only
        {"AAAAgD8AAAAAAAAAAAAAgA==", zero},                               // 16 bytes: alpha cut short
        {"AQAAgD8AAAAAAAAAAAAAgD8=", zero},                               // tag 1: not our format
        {"not base64!", std::nullopt},
        {"AAAAgD8", std::nullopt},                   // length not a multiple of four
        {"AAAAgD8AAAAAAAA AAAAAgD8", std::nullopt},  // whitespace
        {"AB=C", std::nullopt},                      // padding inside
        {"A===", std::nullopt},                      // three padding characters
        {"AA==AAAA", std::nullopt},                  // padding before the end
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(PreferenceCodec::DecodeColor(item.text), item.expected);
    }
}

TEST(PreferenceCodecTest, StoredColourRoundTripsAndBadTextReadsAsTheDefault) {
    auto store = PreferenceStore::OpenInMemory();
    const Color fallback{0.1f, 0.2f, 0.3f, 0.4f};
    const Color paint{0.85f, 0.05f, 0.05f, 1.0f};
    PreferenceCodec::SetColor(*store, "BodyColor", paint);
    EXPECT_EQ(store->GetString("BodyColor"), PreferenceCodec::EncodeColor(paint));
    EXPECT_EQ(PreferenceCodec::GetColor(*store, "BodyColor", fallback), paint);

    EXPECT_EQ(PreferenceCodec::GetColor(*store, "Missing", fallback), fallback);
    store->SetInt("AsInt", 1);
    EXPECT_EQ(PreferenceCodec::GetColor(*store, "AsInt", fallback), fallback);
    store->SetString("Garbage", "#ff0000");
    EXPECT_EQ(PreferenceCodec::GetColor(*store, "Garbage", fallback), fallback);
    // This text decodes, though to too few bytes, so the result is the clear colour and the
    // fallback stays unused.
    store->SetString("Short", "AA==");
    EXPECT_EQ(PreferenceCodec::GetColor(*store, "Short", fallback), Color::Clear());
}

}  // namespace
}  // namespace platform
