/*
 * Packs answers with packed_answer, unpacks them through GLib's raw deflate decompressor and
 * compares the text, so a test judges the content and not the packed bytes. packed_answer returns
 * nothing for text shorter than kPackAnswersFrom or for random noise, and both cases are reached
 * here. A last test covers page_unpacks, which decides from the request's headers.
 */
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <random>
#include <string>

#include "platform/answer_packing.h"

namespace scoreharbour::platform {
namespace {

// What the page's unpacking does, so a packed answer is checked by its text.
std::string unpacked(const std::string& packed) {
    g_autoptr(GZlibDecompressor) decompressor = g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_RAW);
    std::string out(packed.size() * 4 + 4096, '\0');
    std::size_t read_total = 0;
    std::size_t written_total = 0;
    while (true) {
        // Keeps at least 4096 bytes free before the next call; the buffer starts with no fewer
        // than 4096, so one doubling is enough.
        if (out.size() - written_total < 4096) out.resize(out.size() * 2);
        gsize read = 0;
        gsize written = 0;
        g_autoptr(GError) error = nullptr;
        // The rest of the input is passed at once and marked as the end, so the decompressor can
        // report FINISHED; read and written then move both offsets on for the next turn.
        GConverterResult result = g_converter_convert(G_CONVERTER(decompressor), packed.data() + read_total,
                                                      packed.size() - read_total, out.data() + written_total,
                                                      out.size() - written_total, G_CONVERTER_INPUT_AT_END, &read,
                                                      &written, &error);
        read_total += read;
        written_total += written;
        if (result == G_CONVERTER_FINISHED) break;
        if (result == G_CONVERTER_ERROR) {
            ADD_FAILURE() << error->message;
            return {};
        }
    }
    out.resize(written_total);
    return out;
}

// A grade book's answer: many small objects, as the page gets them.
std::string book_answer(std::size_t students) {
    std::string text = R"({"path":"/home/i/book.json","contents":"{\"grades\":{)";
    for (std::size_t s = 0; s < students; ++s) {
        if (s > 0) text += ',';
        text += "\\\"st-" + std::to_string(s) + "\\\":{";
        for (int item = 0; item < 40; ++item) {
            if (item > 0) text += ',';
            // A fixed formula gives scores from 0 to 50, the same on each run: student 1, item 2
            // gets (7 + 6) % 51 = 13.
            const int raw = static_cast<int>((s * 7 + item * 3) % 51);
            text += "\\\"item-" + std::to_string(item) + "\\\":{\\\"rawScore\\\":" + std::to_string(raw) +
                    ",\\\"letterGrade\\\":\\\"\\\"}";
        }
        text += '}';
    }
    return text + "}}\"}";
}

TEST(AnswerPacking, PacksLargeAnswersIntoTheSameTextAndLeavesSmallOnesAsTheyAre) {
    const std::string large = book_answer(500);
    auto packed = packed_answer(large);
    ASSERT_TRUE(packed.has_value());
    EXPECT_LT(packed->size(), large.size() / 5);
    EXPECT_EQ(unpacked(*packed), large);

    // The limit is inclusive: one byte under it is left alone, exactly at it is packed.
    const std::string just_below(kPackAnswersFrom - 1, 'a');
    EXPECT_FALSE(packed_answer(just_below).has_value());
    const std::string at_the_limit(kPackAnswersFrom, 'a');
    ASSERT_TRUE(packed_answer(at_the_limit).has_value());
    EXPECT_EQ(unpacked(*packed_answer(at_the_limit)), at_the_limit);
}

TEST(AnswerPacking, SendsTextThatDoesNotPackAsItIs) {
    // The fixed seed repeats the same noise, and twice the limit makes sure the refusal comes from
    // the content and not from the length.
    std::mt19937 random(7);
    std::string noise(kPackAnswersFrom * 2, '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    EXPECT_FALSE(packed_answer(noise).has_value());
}

TEST(AnswerPacking, PacksOnlyForAPageThatSaysItUnpacks) {
    EXPECT_TRUE(page_unpacks({{"x-accept-packing", "deflate-raw"}}));
    EXPECT_FALSE(page_unpacks({}));
    EXPECT_FALSE(page_unpacks({{"x-accept-packing", "gzip"}}));
    EXPECT_FALSE(page_unpacks({{"content-type", "deflate-raw"}}));
}

}  // namespace
}  // namespace scoreharbour::platform
