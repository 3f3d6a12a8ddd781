// Drawing strings into the host's ANSI code page: code pages, UTF-8 from
// R2007 on, the \U+ and \M+ escapes, and bytes a code page does not have.
#include "cad/dxf/internal/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace standin::internal {
namespace {

struct DecodeCase {
  const char* name;
  unsigned source;
  unsigned fallback;
  unsigned target;
  std::string_view raw;
  std::string_view expected;
};

TEST(DxfTextDecoder, ConvertsToTheTargetCodePage) {
  const DecodeCase cases[] = {
      {"ascii", 1252, 1252, 936, "Layer 0", "Layer 0"},
      {"same code page passes bytes", 1252, 1252, 1252, "Caf\xE9", "Caf\xE9"},
      {"1252 to 936", 1252, 1252, 936, "\xE9", "\xA8\xA6"},
      {"utf-8 to 1252", kCodePageUtf8, 1252, 1252, "\xC3\x84pfel", "\xC4pfel"},
      {"utf-8 to 936", kCodePageUtf8, 1252, 936, "\xE4\xB8\xAD", "\xD6\xD0"},
      {"936 to 1252 keeps an escape", 936, 936, 1252, "\xD6\xD0", "\\U+4E2D"},
      {"1251 to 1252 keeps an escape", 1251, 1251, 1252, "\xC4", "\\U+0414"},
      {"unicode escape to 936", 1252, 1252, 936, "\\U+4E2D!", "\xD6\xD0!"},
      {"unicode escape stays in 1252", 1252, 1252, 1252, "\\U+4E2D", "\\U+4E2D"},
      {"unicode escape to 1252", 1252, 1252, 1252, "\\u+00e9", "\xE9"},
      {"unicode escape in utf-8", kCodePageUtf8, 1252, 1252, "\\U+00C4", "\xC4"},
      {"mbcs escape to 936", 1252, 1252, 936, "\\M+5D6D0", "\xD6\xD0"},
      // An escape the target cannot hold stays as the file writes it.
      {"mbcs escape stays in 1252", 1252, 1252, 1252, "\\M+5D6D0", "\\M+5D6D0"},
      {"mbcs escape shift-jis stays", 1252, 1252, 1252, "\\M+1955C", "\\M+1955C"},
      {"mbcs escape shift-jis to 932", 1252, 1252, 932, "\\M+1955C", "\x95\\"},
      {"unicode escape in lower case stays", 1252, 1252, 1252, "\\U+03a9 \\u+03A9", "\\U+03a9 \\u+03A9"},
      {"unicode escape stays after a conversion", 936, 936, 1252, "\xD6\xD0\\U+03a9", "\\U+4E2D\\U+03a9"},
      {"unicode escape in utf-8 stays", kCodePageUtf8, 1252, 1252, "\xC3\x84\\U+03a9", "\xC4\\U+03a9"},
      // 0x5C after a Shift-JIS lead byte is the second byte of a
      // character, not the start of an escape.
      {"trail byte 0x5c", 932, 932, 932, "\x95\\U+0041", "\x95\\U+0041"},
      {"trail byte 0x5c converted", 932, 932, 1252, "\x95\\U+0041", "\\U+8868U+0041"},
      {"doubled backslash is not an escape", 1252, 1252, 1252, "\\\\U+0041", "\\\\U+0041"},
      {"control characters stay escaped", 1252, 1252, 1252, "a\\U+0000b", "a\\U+0000b"},
      {"short escape stays", 1252, 1252, 1252, "\\U+41", "\\U+41"},
      {"bad mbcs escape stays", 1252, 1252, 936, "\\M+9D6D0", "\\M+9D6D0"},
      {"mtext codes pass", kCodePageUtf8, 1252, 1252, "\\PLine\\fArial;", "\\PLine\\fArial;"},
      // Writers that store ANSI text in UTF-8 drawings.
      {"ansi in a utf-8 drawing", kCodePageUtf8, 1252, 936, "Caf\xE9", "Caf\xA8\xA6"},
      {"ansi in a utf-8 drawing, same page", kCodePageUtf8, 1252, 1252, "Caf\xE9", "Caf\xE9"},
      {"byte the code page lacks", 1252, 1252, 936, "a\x81z", "a\\U+FFFDz"},
      {"truncated double byte", 936, 936, 1252, "a\xD6", "a\\U+FFFD"},
      {"unsupported source passes", 4711, 4711, 1252, "\xE9", "\xE9"},
  };
  for (const DecodeCase& row : cases) {
    SCOPED_TRACE(row.name);
    DxfTextDecoder decoder(row.source, row.fallback, row.target);
    std::string scratch;
    EXPECT_EQ(decoder.decode(row.raw, scratch), row.expected);
  }
}

TEST(DxfTextDecoder, LeavesPlainTextInPlace) {
  DxfTextDecoder decoder(kCodePageUtf8, 1252, 936);
  std::string scratch = "untouched";
  const std::string_view raw = "plain ascii";
  EXPECT_EQ(decoder.decode(raw, scratch).data(), raw.data());
  EXPECT_EQ(scratch, "untouched");
}

struct CodePageNameCase {
  const char* name;
  std::string_view dwgcodepage;
  unsigned codePage;
};

TEST(DxfTextDecoder, KnowsTheCodePageNamesWritersUse) {
  const CodePageNameCase cases[] = {
      {"ansi 1252", "ANSI_1252", 1252}, {"ansi 936", "ANSI_936", 936},
      {"dos932", "dos932", 932},        {"8859_1", "8859_1", 28591},
      {"iso8859-1", "iso8859-1", 28591}, {"ansi 1251 lower case", "ansi_1251", 1251},
      {"unknown", "KLINGON", 0},        {"empty", "", 0},
  };
  for (const CodePageNameCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(code_page_from_dwgcodepage(row.dwgcodepage), row.codePage);
  }
}

}  // namespace
}  // namespace standin::internal
