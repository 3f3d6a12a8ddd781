// DLGTEMPLATE reading: WORD fields, ordinals or NUL-terminated UTF-16
// strings, items on DWORD boundaries.
#include "win32/internal/dialog_template.h"

#include <cstdint>
#include <cstring>

namespace standin::internal {
namespace {

class Reader {
 public:
  Reader(const void* data, std::size_t size) : m_base(static_cast<const unsigned char*>(data)), m_size(size) {}

  bool Word(WORD& value) {
    if (m_at > m_size || m_size - m_at < 2) return false;
    value = static_cast<WORD>(m_base[m_at] | m_base[m_at + 1] << 8);
    m_at += 2;
    return true;
  }
  bool Dword(DWORD& value) {
    WORD low = 0, high = 0;
    if (!Word(low) || !Word(high)) return false;
    value = static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16;
    return true;
  }
  bool Short(short& value) {
    WORD w = 0;
    if (!Word(w)) return false;
    value = static_cast<short>(w);
    return true;
  }
  bool Text(std::u16string& text) {
    text.clear();
    for (WORD c = 0;;) {
      if (!Word(c)) return false;
      if (c == 0) return true;
      text.push_back(static_cast<char16_t>(c));
    }
  }
  // An ordinal after 0xFFFF, a string otherwise (0: empty).
  bool Name(TemplateName& name) {
    WORD first = 0;
    if (!Word(first)) return false;
    if (first == 0xFFFF) return Word(name.ordinal) && name.ordinal != 0;
    if (first == 0) return true;
    name.text.push_back(static_cast<char16_t>(first));
    std::u16string rest;
    if (!Text(rest)) return false;
    name.text += rest;
    return true;
  }
  bool Skip(std::size_t bytes) {
    if (m_size - m_at < bytes) return false;
    m_at += bytes;
    return true;
  }
  void AlignDword() {
    const std::size_t aligned = (m_at + 3) & ~static_cast<std::size_t>(3);
    m_at = aligned <= m_size ? aligned : m_size;
  }

 private:
  const unsigned char* m_base;
  std::size_t m_size;
  std::size_t m_at = 0;
};

}  // namespace

std::optional<DialogTemplate> parse_dialog_template(const void* data, std::size_t size) {
  if (data == nullptr) return std::nullopt;
  Reader in(data, size);
  DialogTemplate t;
  WORD count = 0;
  if (!in.Dword(t.style) || !in.Dword(t.exStyle)) return std::nullopt;
  // A DLGTEMPLATEEX starts with version 1 and signature 0xFFFF.
  if ((t.style & 0xFFFF0000u) == 0xFFFF0000u && (t.style & 0xFFFF) == 1) return std::nullopt;
  if (!in.Word(count) || !in.Short(t.x) || !in.Short(t.y) || !in.Short(t.cx) || !in.Short(t.cy)) return std::nullopt;
  if (!in.Name(t.menu) || !in.Name(t.windowClass) || !in.Text(t.title)) return std::nullopt;
  constexpr DWORD kSetFont = 0x0040;
  if ((t.style & kSetFont) != 0 && (!in.Word(t.pointSize) || !in.Text(t.face))) return std::nullopt;
  t.items.reserve(count);
  for (WORD i = 0; i < count; ++i) {
    in.AlignDword();
    DialogItemTemplate item;
    WORD extra = 0;
    if (!in.Dword(item.style) || !in.Dword(item.exStyle) || !in.Short(item.x) || !in.Short(item.y) ||
        !in.Short(item.cx) || !in.Short(item.cy) || !in.Word(item.id) || !in.Name(item.windowClass) ||
        !in.Name(item.title) || !in.Word(extra) || !in.Skip(extra)) {
      return std::nullopt;
    }
    if (!item.windowClass.isOrdinal() && item.windowClass.text.empty()) return std::nullopt;
    t.items.push_back(std::move(item));
  }
  return t;
}

const char* control_class_of_atom(WORD atom) {
  switch (atom) {
    case 0x0080: return "BUTTON";
    case 0x0081: return "EDIT";
    case 0x0082: return "STATIC";
    case 0x0083: return "LISTBOX";
    case 0x0084: return "SCROLLBAR";
    case 0x0085: return "COMBOBOX";
    default: return nullptr;
  }
}

}  // namespace standin::internal
