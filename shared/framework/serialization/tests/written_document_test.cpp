/*
 * Tests that checking a BSON document gives one answer whichever path decides it: with the
 * writer's mark, without it, or through the thorough check alone. Documents() supplies the
 * samples, and the first two tests damage them byte by byte and compare results as texts, where a
 * thrown message counts as much as acceptance. Outcome sets a mark for the call when asked, while
 * ThoroughOutcome goes straight to the detailed check. The last test takes marks directly, because
 * equal outcomes alone cannot show when a mark is used up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/detail/thorough_validation.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/tests/support/bson_build.h"
#include "shared/framework/serialization/written_document.h"

namespace korv::serialization_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// "valid", or the message the check raised.
std::string Outcome(const Bytes& bytes, bool marked) {
    // Declared outside the try block so that the mark is still alive while the document is
    // checked; it ends when the function returns, so no mark carries over to the next comparison.
    // Both calls must use this same vector, as a mark is matched by address and size.
    std::optional<WrittenDocumentScope> scope;
    if (marked) scope.emplace(bytes);
    try {
        ValidateBsonDocument(bytes);
        return "valid";
    } catch (const SerializationException& error) {
        return error.what();
    }
}

// The same for the thorough check alone.
std::string ThoroughOutcome(const Bytes& bytes) {
    // Calls the detailed check directly, so neither the quick walk nor a mark can influence the
    // reference result.
    try {
        detail::ValidateBsonDocumentThoroughly(bytes);
        return "valid";
    } catch (const SerializationException& error) {
        return error.what();
    }
}

// Builds from the inside out: depth 1 is the flat document with "a", and each pass wraps the
// result once more, so depth 3 takes two passes. Tests use it for the limit itself and for one
// level above it.
Bytes NestedDocument(int depth) {
    Bytes bytes = BuildBson([](bson_t* d) { bson_append_int32(d, "a", -1, 1); });
    for (int level = 1; level < depth; ++level) {
        bson_t inner;
        bson_init_static(&inner, bytes.data(), bytes.size());
        // The inner value is only a view of the old bytes. That works because the new document is
        // complete before the assignment replaces them.
        bytes = BuildBson([&](bson_t* d) { bson_append_document(d, "child", -1, &inner); });
    }
    return bytes;
}

// Documents of every element kind, some with faults the writer can make (texts that are not
// UTF-8, nesting past the limit).
std::vector<std::pair<const char*, Bytes>> Documents() {
    const std::uint8_t blob[] = {1, 2, 3, 0, 255};
    bson_oid_t oid;
    bson_oid_init_from_string(&oid, "0123456789abcdef01234567");
    bson_decimal128_t decimal;
    bson_decimal128_from_string("1.5", &decimal);
    const Bytes inner = BuildBson([](bson_t* d) {
        bson_append_int32(d, "x", -1, 7);
        bson_append_utf8(d, "t", -1, "", -1);
    });
    bson_t innerDocument;
    bson_init_static(&innerDocument, inner.data(), inner.size());
    // BSON stores an array as a document whose names are the decimal positions, hence "0" and "1".
    const Bytes items = BuildBson([](bson_t* d) {
        bson_append_int32(d, "0", -1, 7);
        bson_append_utf8(d, "1", -1, "x", -1);
    });
    bson_t itemsArray;
    bson_init_static(&itemsArray, items.data(), items.size());
    return {
        {"scalars", BuildBson([&](bson_t* d) {
             bson_append_int32(d, "i", -1, -5);
             bson_append_int64(d, "l", -1, 1LL << 40);
             bson_append_double(d, "d", -1, 2.5);
             bson_append_bool(d, "b", -1, true);
             bson_append_null(d, "n", -1);
             bson_append_undefined(d, "u", -1);
             bson_append_date_time(d, "dt", -1, 1700000000000LL);
             bson_append_timestamp(d, "ts", -1, 5, 6);
             bson_append_oid(d, "o", -1, &oid);
             bson_append_decimal128(d, "m", -1, &decimal);
             bson_append_minkey(d, "min", -1);
             bson_append_maxkey(d, "max", -1);
         })},
        {"texts and bytes", BuildBson([&](bson_t* d) {
             bson_append_utf8(d, "ascii", -1, "plain", -1);
             // Holds a two-byte and a three-byte UTF-8 sequence, so byte changes can also break a
             // text in the middle of a character.
             bson_append_utf8(d, "wide", -1, "h\xc3\xa9llo \xe2\x82\xac", -1);
             bson_append_utf8(d, "n\xc3\xa4me", -1, "", -1);
             // The explicit length 3 keeps the zero byte inside the text; with -1 the text would
             // end after "a".
             bson_append_utf8(d, "nul", -1, "a\0b", 3);
             bson_append_binary(d, "bin", -1, BSON_SUBTYPE_BINARY, blob, sizeof blob);
             // The deprecated subtype repeats the length inside the payload, which gives the byte
             // changes a second length to disagree with.
             bson_append_binary(d, "old", -1, BSON_SUBTYPE_BINARY_DEPRECATED, blob, sizeof blob);
         })},
        {"nested", BuildBson([&](bson_t* d) {
             bson_append_document(d, "doc", -1, &innerDocument);
             bson_append_array(d, "arr", -1, &itemsArray);
             // An element behind the nested values shows that the walk continues at the right
             // place after leaving them.
             bson_append_int32(d, "after", -1, 1);
         })},
        {"other kinds", BuildBson([&](bson_t* d) {
             bson_append_regex(d, "re", -1, "a.*", "i");
             bson_append_code(d, "code", -1, "f()");
             bson_append_symbol(d, "sym", -1, "s", -1);
         })},
        {"empty", BuildBson([](bson_t*) {})},
        {"text not UTF-8", BuildBson([](bson_t* d) { bson_append_utf8(d, "s", -1, "a\xff", 2); })},
        {"name not UTF-8", BuildBson([](bson_t* d) { bson_append_int32(d, "k\xc3", -1, 1); })},
        {"deepest allowed", NestedDocument(BsonLimits::MaxDepth)},
        {"too deep", NestedDocument(BsonLimits::MaxDepth + 1)},
    };
}

TEST(WrittenDocument, AMarkedDocumentIsDecidedAsTheFullCheckDecidesIt) {
    // Every document above and every one-byte change of it: the marked check gives the same
    // result and the same message as the full check, so a mark never lets a fault through.
    const std::uint8_t replacements[] = {0x00, 0x01, 0x02, 0x05, 0x7f, 0x80, 0xc3, 0xff};
    for (const auto& [name, document] : Documents()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Outcome(document, true), Outcome(document, false));
        for (std::size_t at = 0; at < document.size(); ++at) {
            for (const std::uint8_t value : replacements) {
                // An unchanged byte would only repeat the comparison made before the loop.
                if (document[at] == value) continue;
                Bytes changed = document;
                changed[at] = value;
                ASSERT_EQ(Outcome(changed, true), Outcome(changed, false)) << "byte " << at << " = " << int{value};
            }
        }
        // An empty BSON document is 5 bytes, a four-byte length and a closing zero, so only
        // documents with elements are shortened here.
        if (document.size() > 5) {
            const Bytes shorter(document.begin(), document.end() - 1);
            EXPECT_EQ(Outcome(shorter, true), Outcome(shorter, false));
        }
    }
    // Equal results would also come from rejecting everything, so one sample must be accepted
    // outright.
    EXPECT_EQ(Outcome(Documents()[0].second, true), "valid");
}

TEST(WrittenDocument, TheQuickWalkAcceptsOnlyWhatTheThoroughCheckAccepts) {
    // Every document above, every one-byte and two-byte change of it and its shortenings: the
    // check (quick walk first) gives the thorough check's result and message.
    const std::uint8_t replacements[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x0a,
                                         0x10, 0x12, 0x7f, 0x80, 0xc3, 0xff};
    for (const auto& [name, document] : Documents()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Outcome(document, false), ThoroughOutcome(document));
        for (std::size_t at = 0; at < document.size(); ++at) {
            for (const std::uint8_t value : replacements) {
                Bytes changed = document;
                changed[at] = value;
                ASSERT_EQ(Outcome(changed, false), ThoroughOutcome(changed)) << "byte " << at << " = " << int{value};
                // Picks a second position spread over the document: in one of 20 bytes, at 4 gives
                // 31 % 20 = 11. The flip below comes on top of the first change.
                const std::size_t next = (at * 7 + 3) % document.size();
                changed[next] ^= 0x01;
                ASSERT_EQ(Outcome(changed, false), ThoroughOutcome(changed)) << "bytes " << at << ", " << next;
            }
        }
        for (std::size_t size = 0; size < document.size(); ++size) {
            const Bytes shorter(document.begin(), document.begin() + static_cast<std::ptrdiff_t>(size));
            ASSERT_EQ(Outcome(shorter, false), ThoroughOutcome(shorter)) << "first " << size << " bytes";
        }
    }
}

TEST(WrittenDocument, TheMarkServesOnlyItsOwnBytesOnceWhileTheScopeLives) {
    const Bytes document = BuildBson([](bson_t* d) { bson_append_int32(d, "a", -1, 1); });
    const Bytes copy = document;
    {
        const WrittenDocumentScope scope(document);
        // Equal content at another address does not match, nor does the same address with a
        // shorter size. Neither failed attempt uses up the mark, as the successful one after them
        // shows.
        EXPECT_FALSE(WrittenDocumentScope::Take(copy));
        EXPECT_FALSE(WrittenDocumentScope::Take(std::span(document).first(document.size() - 1)));
        EXPECT_TRUE(WrittenDocumentScope::Take(document));
        EXPECT_FALSE(WrittenDocumentScope::Take(document));
    }
    {
        const WrittenDocumentScope scope(document);
        // The check itself takes the mark, leaving nothing for the explicit call.
        ValidateBsonDocument(document);
        EXPECT_FALSE(WrittenDocumentScope::Take(document));
    }
    { const WrittenDocumentScope scope(document); }
    // The scope above ended without its mark being taken, so this shows that its end removes the
    // mark.
    EXPECT_FALSE(WrittenDocumentScope::Take(document));
    {
        // Marking an empty span must not make an empty request succeed.
        const WrittenDocumentScope empty(std::span<const std::uint8_t>{});
        EXPECT_FALSE(WrittenDocumentScope::Take(std::span<const std::uint8_t>{}));
    }
}

}  // namespace
}  // namespace korv::serialization_test
