// Reading a DLGTEMPLATE: untrusted bytes from a module file, checked
// against their size at every step.
#pragma once

#include "win32/win32_types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace standin::internal {

// A class, menu or title field: an ordinal (0xFFFF prefix) or a string.
struct TemplateName {
  WORD ordinal = 0;
  std::u16string text;
  bool isOrdinal() const { return ordinal != 0; }
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  TemplateName windowClass;
  TemplateName title;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;
  TemplateName windowClass;
  std::u16string title;
  WORD pointSize = 0;  // DS_SETFONT only
  std::u16string face;
  std::vector<DialogItemTemplate> items;
};

// The template in bytes [data, data + size); nullopt when it is truncated
// or is a DLGTEMPLATEEX. size may be unknown for a template in memory
// (SIZE_MAX): the caller vouches for it then.
std::optional<DialogTemplate> parse_dialog_template(const void* data, std::size_t size);

// The class name of a predefined control atom (0x80 "BUTTON" ...), or
// nullptr.
const char* control_class_of_atom(WORD atom);

}  // namespace standin::internal
