// The tests' JSON reader: every kind of value, escapes, paths, and the faults it refuses.
#include "json_value.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// Checks the reader from both sides: one document with every kind of value is parsed and searched
// by path, then a list of faulty texts must each throw. The first test also goes through
// JsonField, repeating the same text with different paths so that its kept tree is used as well as
// replaced. The tests need no fixture or files, as every input is a literal or built in place.
TEST(JsonValue, ReadsEveryKindAndFindsFieldsByPath) {
  const JsonValue v = JsonValue::Parse(
      " {\"a\":{\"b\":[1,{\"c\":\"x\\\"y\\\\z\\/\\b\\f\\n\\r\\t\"}],\"e\":-0.5e+3},"
      "\"s\":\"\\u00e9\\u5b9d\\ud83d\\ude00\",\"t\":true,\"f\":false,\"n\":null,\"empty\":[],\"o\":{},"
      "\"raw\":\"宝玉\",\"z\":0,\"big\":12345678901234567890} ");
  // Numbers are expected exactly as written; "big" has more digits than a double can hold.
  const struct {
    const char* path;
    JsonValue::Kind kind;
    const char* text;
  } cases[] = {{"a.b.0", JsonValue::Kind::kNumber, "1"},
               {"a.b.1.c", JsonValue::Kind::kString, "x\"y\\z/\b\f\n\r\t"},
               {"a.e", JsonValue::Kind::kNumber, "-0.5e+3"},
               {"s", JsonValue::Kind::kString, "\xC3\xA9\xE5\xAE\x9D\xF0\x9F\x98\x80"},
               {"t", JsonValue::Kind::kBoolean, "true"},
               {"f", JsonValue::Kind::kBoolean, "false"},
               {"n", JsonValue::Kind::kNull, "null"},
               {"raw", JsonValue::Kind::kString, "宝玉"},
               {"z", JsonValue::Kind::kNumber, "0"},
               {"big", JsonValue::Kind::kNumber, "12345678901234567890"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const JsonValue* found = v.Find(c.path);
    // Stops the test here, because the next lines use the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind(), c.kind);
    EXPECT_EQ(found->Text(), c.text);
  }
  EXPECT_EQ(v.Find("a.b")->Items().size(), 2u);
  EXPECT_EQ(v.Find("empty")->kind(), JsonValue::Kind::kArray);
  EXPECT_EQ(v.Find("o")->kind(), JsonValue::Kind::kObject);
  EXPECT_EQ(v.Members().size(), 10u);
  // Absent members, indices past the end or not numbers, steps into scalars.
  for (const char* path : {"q", "a.q", "a.b.2", "a.b.x", "a.b.-1", "t.x", "a.b.0.c", "", "a."}) {
    // The empty path and "a." each look for a member with an empty name, and "a.b.2" is the first
    // index past two items.
    EXPECT_EQ(v.Find(path), nullptr) << path;
  }
  // A field is found where its path leads, not where its name first shows.
  EXPECT_EQ(JsonField("{\"a\":{\"x\":1},\"x\":2}", "x"), "2");
  // Same text as the call before, so this answer comes from the kept tree.
  EXPECT_EQ(JsonField("{\"a\":{\"x\":1},\"x\":2}", "a.x"), "1");
  // Only a scalar has a field text.
  EXPECT_EQ(JsonField("{\"a\":[1],\"b\":\"c\"}", "a"), "");
  EXPECT_EQ(JsonField("{\"a\":[1],\"b\":\"c\"}", "b"), "c");
  EXPECT_EQ(JsonField("{\"a\":[1],\"b\":\"c\"}", "a.0"), "1");
}

TEST(JsonValue, RefusesWhatIsNotJson) {
  for (const char* text : {"",
                           "{",
                           "{\"a\":1,}",
                           "[1,]",
                           "[1 2]",
                           "{\"a\" 1}",
                           "{a:1}",
                           "\"open",
                           "\"\\x\"",
                           "\"\\u12g4\"",
                           "\"\\ud800\"",
                           "\"\\udc00\"",
                           "\"a\nb\"",
                           "01",
                           "-",
                           "1.",
                           "1e",
                           ".5",
                           "+1",
                           "tru",
                           "nul",
                           "{} {}",
                           "{\"a\":1,\"a\":2}",
                           "'a'"}) {
    // Most texts hold a single fault. "\"a\nb\"" contains a real newline byte, not an escape.
    EXPECT_THROW(JsonValue::Parse(text), std::runtime_error) << text;
  }
  // The brackets balance, so only the depth limit can refuse this text.
  std::string deep(100, '[');
  deep += std::string(100, ']');
  EXPECT_THROW(JsonValue::Parse(deep), std::runtime_error);
}
