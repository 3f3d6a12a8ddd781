// ScopeText: the description being built, in three sections, with the
// wrapping append through which all text enters it.
//
//   ScopeText text;
//   text.AppendFormat(text.Body, "  Length: %s", "10.0000");
//   text.AppendDistance(text.Body, Text(kTextRadius), 2.5, -1);
//   std::string shown = text.Compose();
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace vistamere {

class ScopeText {
 public:
  // Byte strings in the host's ANSI code page. Body is written by almost
  // every describer; Prefix only by extenders; Suffix by text lines, the
  // hyperlink and architectural names. Composed as Prefix, Body, Suffix.
  std::string Body;
  std::string Prefix;
  std::string Suffix;

  // Adds a fragment under the wrapping rule: lines are kept near 70 bytes,
  // a fragment that would make its line longer than 90 is cut to 80 bytes
  // and "...", and leading white space is dropped at the start of a line.
  void Append(std::string& section, std::string_view text);
  // printf into a string of exactly the needed length, then Append.
  void AppendFormat(std::string& section, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  // Appends "\n" unless the section is empty or already ends with one.
  void EndLine(std::string& section);
  // The value formatted by the host's distance formatter (unit -1: the
  // drawing's LUNITS) into format, which holds one "%s".
  void AppendDistance(std::string& section, const char* format, double value, int unit);
  // The value (radians) formatted by the host's angle formatter into format.
  void AppendAngle(std::string& section, const char* format, double value, int unit);
  // As AppendAngle, with ANGBASE added first (0 when it cannot be read).
  void AppendIncludedAngle(std::string& section, const char* format, double value, int unit);
  // The area line of curves, regions and hatches in the drawing's units.
  void AppendArea(std::string& section, double area);

  // Prefix, Body and Suffix, each ended with a line break, joined and
  // trimmed of white space at both ends. The sections are not changed.
  std::string Compose() const;

 private:
  void AppendFormatV(std::string& section, const char* format, va_list args);
};

}  // namespace vistamere
