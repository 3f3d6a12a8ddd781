// Groups of a record into typed items and the extended-data chain.
#include "cad/dxf/internal/record_items.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "cad/dxf/internal/group_value.h"
#include "cad/dxf/internal/producer_quirks.h"
#include "cad/dxf/internal/text_encoding.h"

namespace standin::internal {

namespace {

// Extended data begins with its application's 1001 group, as files hold it;
// entget lists put -3 before it, and a -3 in a file starts it too.
constexpr int kXdataApplication = 1001;
constexpr int kXdataMarker = -3;
constexpr int kEmbeddedObject = 101;

bool starts_xdata(int code) { return code == kXdataApplication || code == kXdataMarker; }

std::string code_text(int code) { return "group " + std::to_string(code); }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int point_y_code(int code) {
  // Most groups are not points: one unsigned range test rules them out.
  if (static_cast<unsigned>(code - 10) <= 8) return code + 10;
  if (static_cast<unsigned>(code - 110) > 1013 - 110) return 0;
  if ((code >= 110 && code <= 112) || code == 210 || code >= 1010) return code + 10;
  return 0;
}

DxfItemBuilder::DxfItemBuilder(DxfTextDecoder& text, DxfHandleResolver& handles, std::string_view bytes)
    : m_text(text), m_handles(handles), m_bytesBegin(bytes.data()) {}

namespace {

// True when the text is plain ASCII without a backslash: nothing to decode
// (most names and markers). Eight bytes at a time.
bool is_plain_ascii(std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  std::uint64_t flags = 0;
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t backslashes = word ^ 0x5C5C5C5C5C5C5C5Cull;
    flags |= word | ((backslashes - 0x0101010101010101ull) & ~backslashes);
  }
  for (; left > 0; ++p, --left) {
    const auto byte = static_cast<unsigned char>(*p);
    flags |= byte == '\\' ? 0x80u : byte;
  }
  return (flags & 0x8080808080808080ull) == 0;
}

}  // namespace

std::size_t DxfItemBuilder::keep_text(std::string_view text, bool decode) {
  const std::string_view decoded = decode && !is_plain_ascii(text) ? m_text.decode(text, m_scratch) : text;
  const std::size_t offset = m_arena.size();
  m_arena.append(decoded);
  m_arena.push_back('\0');
  return offset;
}

std::size_t DxfItemBuilder::keep_binary(std::string_view hex, bool& ok) {
  const std::string_view trimmed = trim_blanks(hex);
  const std::size_t offset = m_arena.size();
  ok = trimmed.size() % 2 == 0 && trimmed.size() / 2 <= 127;
  for (std::size_t i = 0; ok && i < trimmed.size(); i += 2) {
    const int high = hex_value(trimmed[i]);
    const int low = hex_value(trimmed[i + 1]);
    if (high < 0 || low < 0) {
      ok = false;
      break;
    }
    m_arena.push_back(static_cast<char>(high * 16 + low));
  }
  return offset;
}

const char* DxfItemBuilder::interned_name(int code, std::string_view text) {
  // Names: subclass markers, layers, linetypes, styles, blocks and tags.
  const bool name = code == 100 || code == 8 || code == 6 || code == 7 || code == 2;
  if (!name || text.empty() || text.size() > 16 || text.data() + text.size() - m_bytesBegin < 16) return nullptr;
  // The name's bytes as one block, right-aligned, zeros before them.
  std::uint64_t words[2];
  std::memcpy(words, text.data() + text.size() - 16, sizeof words);
  const unsigned unused = 8 * static_cast<unsigned>(16 - text.size());
  if (unused >= 64) {
    words[1] &= ~std::uint64_t(0) << (unused - 64);
    words[0] = 0;
  } else if (unused != 0) {
    words[0] &= ~std::uint64_t(0) << unused;
  }
  const std::uint64_t mixed = (words[0] * 0x9E3779B97F4A7C15ull) ^ (words[1] * 0xC2B2AE3D27D4EB4Full) ^ text.size();
  InternedName& slot = m_interned[(mixed * 0x9E3779B97F4A7C15ull) >> (64 - kInternedBits)];
  if (((slot.words[0] ^ words[0]) | (slot.words[1] ^ words[1]) | (slot.size ^ text.size())) == 0 &&
      slot.text != nullptr) {
    return slot.text;
  }
  return intern_new(slot, words, text);
}

const char* DxfItemBuilder::intern_new(InternedName& slot, const std::uint64_t (&words)[2], std::string_view text) {
  const std::string_view decoded = is_plain_ascii(text) ? text : m_text.decode(text, m_scratch);
  char* kept = m_names.keep(decoded);
  slot = InternedName{{words[0], words[1]}, text.size(), kept};
  return kept;
}

char* DxfItemBuilder::NameStore::keep(std::string_view text) {
  const std::size_t need = text.size() + 1;
  if (need > m_left) {
    const std::size_t size = need > kBlockSize ? need : kBlockSize;
    m_blocks.push_back(std::make_unique<char[]>(size));
    m_free = m_blocks.back().get();
    m_left = size;
  }
  char* kept = m_free;
  std::memcpy(kept, text.data(), text.size());
  kept[text.size()] = '\0';
  m_free += need;
  m_left -= need;
  return kept;
}

std::optional<std::uint64_t> DxfItemBuilder::handle_of(std::string_view text) {
  // Records in a run name the same owner, in the same bytes.
  if (!m_lastHandleText.empty() && text == m_lastHandleText) return m_lastHandle;
  const std::optional<std::uint64_t> parsed = parse_handle(text, m_bytesBegin);
  if (parsed) {
    m_lastHandleText = text;
    m_lastHandle = *parsed;
  }
  return parsed;
}

DxfStatus DxfItemBuilder::convert(std::span<const DxfGroup> groups, std::size_t& index, DxfItem& item,
                                  bool& keep, DxfRecordForm form) {
  const DxfGroup& group = groups[index];
  item.rb.rbnext = nullptr;
  item.rb.restype = static_cast<short>(group.code);
  item.line = group.line;
  item.raw = group.value;
  keep = true;

  if (const int yCode = point_y_code(group.code); yCode != 0) {
    double* point = item.rb.resval.rpoint;
    DXF_TRY(read_real(group, point[0]));
    if (index + 1 >= groups.size() || groups[index + 1].code != yCode) {
      const std::string found =
          index + 1 < groups.size()
              ? std::to_string(groups[index + 1].code) + " " + quote_found(groups[index + 1].value)
              : std::string("the end of the object");
      return DxfStatus::failurePlain(index + 1 < groups.size() ? groups[index + 1].line : group.line,
                                     code_text(yCode) + " after " + code_text(group.code), found);
    }
    ++index;
    DXF_TRY(read_real(groups[index], point[1]));
    point[2] = 0.0;
    if (index + 1 < groups.size() && groups[index + 1].code == yCode + 10) {
      ++index;
      DXF_TRY(read_real(groups[index], point[2]));
    }
    return DxfStatus::ok();
  }

  const DxfValueKind kind = group.code == 5 && form.fiveIsText ? DxfValueKind::kString : dxf_value_kind(group.code);
  switch (kind) {
    case DxfValueKind::kString:
      item.rb.resval.rstring = nullptr;
      m_stringItems.push_back(keep_text(group.value, !(form.modelerData && (group.code == 1 || group.code == 3))));
      return DxfStatus::ok();
    case DxfValueKind::kReal:
      return read_real(group, item.rb.resval.rreal);
    case DxfValueKind::kInt16:
    case DxfValueKind::kBool: {
      std::int16_t value = 0;
      if (dxf_value_kind(group.code) == DxfValueKind::kBool) {
        bool flag = false;
        DXF_TRY(read_bool(group, flag));
        value = flag ? 1 : 0;
      } else {
        DXF_TRY(read_int16(group, value));
      }
      item.rb.resval.rint = value;
      return DxfStatus::ok();
    }
    case DxfValueKind::kInt32: {
      std::int32_t value = 0;
      DXF_TRY(read_int32(group, value));
      item.rb.resval.rlong = value;
      return DxfStatus::ok();
    }
    case DxfValueKind::kHandle: {
      const std::optional<std::uint64_t> parsed = handle_of(group.value);
      if (!parsed) {
        if (quirk_drops_pointer_that_is_not_a_handle(group.code, group.value)) {
          keep = false;
          return DxfStatus::ok();
        }
        std::uint64_t unused = 0;
        return read_handle(group, unused);  // the failure, with its line
      }
      const std::uint64_t handle = *parsed;
      if (group.code == 5 || group.code == 105 || group.code == 1005) {
        // The object's own handle, kept as the text acdbEntGet shows.
        m_stringItems.push_back(keep_text(trim_blanks(group.value)));
        return DxfStatus::ok();
      }
      const AcDbObjectId id = handle != 0 ? m_handles.idOfHandle(handle) : AcDbObjectId();
      if (id.isNull()) {
        keep = false;
        return DxfStatus::ok();
      }
      item.rb.resval.rlname[0] = id.asOldId();
      item.rb.resval.rlname[1] = 0;
      return DxfStatus::ok();
    }
    case DxfValueKind::kBinary: {
      bool ok = false;
      const std::size_t offset = keep_binary(group.value, ok);
      if (!ok) {
        return DxfStatus::failure(group.line,
                                  "hexadecimal bytes (at most 127) for " + code_text(group.code),
                                  group.value);
      }
      item.rb.resval.rbinary.clen = static_cast<short>(m_arena.size() - offset);
      item.rb.resval.rbinary.buf = nullptr;
      m_binaryItems.push_back(offset);
      return DxfStatus::ok();
    }
    case DxfValueKind::kInt64:
    case DxfValueKind::kUnknown:
      keep = false;
      return DxfStatus::ok();
  }
  keep = false;
  return DxfStatus::ok();
}

DxfStatus DxfItemBuilder::build(std::span<const DxfGroup> groups, std::vector<DxfItem>& items,
                                UniqueResbuf* xdata, DxfRecordForm form) {
  items.clear();
  m_arena.clear();
  m_stringItems.clear();
  m_binaryItems.clear();
  if (xdata != nullptr) xdata->reset();
  // Which item each arena offset belongs to, in the same order.
  std::vector<std::size_t>& stringOwners = m_stringOwners;
  std::vector<std::size_t>& binaryOwners = m_binaryOwners;
  stringOwners.clear();
  binaryOwners.clear();
  m_nameRefs.clear();
  m_aside.clear();
  m_hasMarkers = false;
  m_hasControlGroups = false;
  m_commonGroupsAfterClassMarker = false;
  bool beforeMarkers = true;
  // Past an entity's first marker that is not AcDbEntity's; whether a
  // common group comes there (dxflib's order, see
  // quirk_move_common_groups_to_entity_level) is noted on the paths of the
  // groups' types. The layer and linetype are set aside wherever they stand.
  bool afterClassMarker = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const int code = groups[i].code;
    if (code == 100 && !form.markersIgnored) beforeMarkers = false;
    if (beforeMarkers && (code == 105 || (code == 5 && !form.fiveIsText))) continue;
    // Extended data; extended-data codes outside it, and the other negative
    // pseudo-codes, are not object data.
    if (static_cast<unsigned>(code) >= 1000u) {
      if (starts_xdata(code)) {
        DXF_TRY(build_xdata(groups, code == kXdataMarker ? i + 1 : i, xdata));
        break;
      }
      continue;
    }
    // 101 starts the data of an embedded object (R2018 MTEXT columns),
    // which the stand-in does not keep: it runs to the extended data.
    if (code == kEmbeddedObject) {
      while (i + 1 < groups.size() && !starts_xdata(groups[i + 1].code)) ++i;
      continue;
    }
    // Points and reals of the common form straight into their item; any
    // other form (and every failure) takes the checked path below.
    if (dxf_value_kind(code) == DxfValueKind::kReal) {
      DxfItem& fast = items.emplace_back();
      fast.rb.rbnext = nullptr;
      fast.rb.restype = static_cast<short>(code);
      fast.line = groups[i].line;
      fast.raw = groups[i].value;
      double* values = fast.rb.resval.rpoint;
      const int yCode = point_y_code(code);
      if (yCode == 0) {
        m_commonGroupsAfterClassMarker |= code == 48 && afterClassMarker;
        if (parse_real_fast(groups[i].value, m_bytesBegin, values[0])) continue;
      } else if (i + 1 < groups.size() && groups[i + 1].code == yCode) {
        const bool hasZ = i + 2 < groups.size() && groups[i + 2].code == yCode + 10;
        if (parse_real_fast(groups[i].value, m_bytesBegin, values[0]) &&
            parse_real_fast(groups[i + 1].value, m_bytesBegin, values[1]) &&
            (!hasZ || parse_real_fast(groups[i + 2].value, m_bytesBegin, values[2]))) {
          if (!hasZ) values[2] = 0.0;
          i += hasZ ? 2 : 1;
          continue;
        }
      }
      items.pop_back();
    }
    if (dxf_value_kind(code) == DxfValueKind::kString && !(form.modelerData && (code == 1 || code == 3))) {
      m_hasControlGroups |= code == 102;
      m_commonGroupsAfterClassMarker |= code == 430 && afterClassMarker;
      if (code == 100) {
        m_hasMarkers = true;
        afterClassMarker |= form.asideEntityNames && groups[i].value != "AcDbEntity";
      }
      const bool naming = static_cast<unsigned>(code - 2) <= 8 - 2 && code != 4 && code != 5;
      const bool aside = naming && form.asideEntityNames && (code == 8 || code == 6);
      std::vector<DxfItem>& list = aside ? m_aside : items;
      DxfItem& text = list.emplace_back();
      text.rb.rbnext = nullptr;
      text.rb.restype = static_cast<short>(code);
      text.line = groups[i].line;
      text.raw = groups[i].value;
      const auto index = static_cast<std::uint32_t>(list.size() - 1);
      if (naming) m_nameRefs.push_back(DxfNameRef{aside, index});
      text.rb.resval.rstring = const_cast<char*>(interned_name(code, groups[i].value));
      if (text.rb.resval.rstring == nullptr) {
        m_stringItems.push_back(keep_text(groups[i].value));
        stringOwners.push_back(aside ? kAsideOwner | index : index);
      }
      continue;
    }
    // Converted in its place, as the quick paths are.
    m_commonGroupsAfterClassMarker |= afterClassMarker && is_common_entity_code(code);
    DxfItem& item = items.emplace_back();
    bool keep = false;
    const std::size_t stringsBefore = m_stringItems.size();
    const std::size_t binariesBefore = m_binaryItems.size();
    DXF_TRY(convert(groups, i, item, keep, form));
    if (!keep) {
      items.pop_back();
      continue;
    }
    if (m_stringItems.size() != stringsBefore) stringOwners.push_back(items.size() - 1);
    if (m_binaryItems.size() != binariesBefore) binaryOwners.push_back(items.size() - 1);
  }
  // The arena has stopped growing: point the items at their bytes.
  for (std::size_t k = 0; k < stringOwners.size(); ++k) {
    const std::size_t owner = stringOwners[k];
    DxfItem& item = (owner & kAsideOwner) != 0 ? m_aside[owner & ~kAsideOwner] : items[owner];
    item.rb.resval.rstring = m_arena.data() + m_stringItems[k];
  }
  for (std::size_t k = 0; k < binaryOwners.size(); ++k) {
    items[binaryOwners[k]].rb.resval.rbinary.buf = m_arena.data() + m_binaryItems[k];
  }
  return DxfStatus::ok();
}

DxfStatus DxfItemBuilder::build_xdata(std::span<const DxfGroup> groups, std::size_t index,
                                      UniqueResbuf* xdata) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  UniqueResbuf owner;
  int depth = 0;
  bool sawApplication = false;
  for (std::size_t i = index; i < groups.size(); ++i) {
    const DxfGroup& group = groups[i];
    if (group.code < 1000 || group.code > 1071) {
      return DxfStatus::failurePlain(group.line, "an extended-data group (1000 to 1071)",
                                     std::to_string(group.code) + " " + quote_found(group.value));
    }
    if (group.code == 1001) {
      if (depth != 0) return DxfStatus::failure(group.line, "1002 \"}\" closing the list", group.value);
      sawApplication = true;
    } else if (!sawApplication) {
      return DxfStatus::failurePlain(group.line, "1001 and the application name",
                                     std::to_string(group.code) + " " + quote_found(group.value));
    }
    resbuf* rb = acutNewRb(group.code);
    if (rb == nullptr) throw std::bad_alloc();
    if (tail == nullptr) {
      head = rb;
      owner.reset(head);
    } else {
      tail->rbnext = rb;
    }
    tail = rb;
    if (const int yCode = point_y_code(group.code); yCode != 0) {
      DXF_TRY(read_real(group, rb->resval.rpoint[0]));
      if (i + 1 >= groups.size() || groups[i + 1].code != yCode) {
        return DxfStatus::failurePlain(group.line, code_text(yCode) + " after " + code_text(group.code),
                                       i + 1 < groups.size() ? std::to_string(groups[i + 1].code)
                                                             : std::string("the end of the object"));
      }
      DXF_TRY(read_real(groups[++i], rb->resval.rpoint[1]));
      if (i + 1 < groups.size() && groups[i + 1].code == yCode + 10) {
        DXF_TRY(read_real(groups[++i], rb->resval.rpoint[2]));
      }
      continue;
    }
    switch (resvalKindOf(group.code)) {
      case ResvalKind::kString: {
        std::string_view value = group.value;
        if (group.code == 1002) {
          value = trim_blanks(value);
          if (value == "{") {
            ++depth;
          } else if (value == "}" && depth > 0) {
            --depth;
          } else {
            return DxfStatus::failure(group.line, "1002 \"{\" or \"}\"", group.value);
          }
        } else if (group.code == 1005) {
          value = trim_blanks(value);
          if (!parse_handle(value)) {
            return DxfStatus::failure(group.line, "a handle (hexadecimal) for group 1005", group.value);
          }
        }
        const std::string_view decoded = group.code == 1002 || group.code == 1005
                                             ? value
                                             : m_text.decode(value, m_scratch);
        rb->resval.rstring = acutNewString(std::string(decoded).c_str());
        if (rb->resval.rstring == nullptr) throw std::bad_alloc();
        break;
      }
      case ResvalKind::kReal:
        DXF_TRY(read_real(group, rb->resval.rreal));
        break;
      case ResvalKind::kShort:
        DXF_TRY(read_int16(group, rb->resval.rint));
        break;
      case ResvalKind::kLong: {
        std::int32_t value = 0;
        DXF_TRY(read_int32(group, value));
        rb->resval.rlong = value;
        break;
      }
      case ResvalKind::kBinary: {
        const std::size_t before = m_arena.size();
        bool ok = false;
        const std::size_t offset = keep_binary(group.value, ok);
        if (!ok) {
          return DxfStatus::failure(group.line, "hexadecimal bytes (at most 127) for group 1004",
                                    group.value);
        }
        const std::size_t length = m_arena.size() - offset;
        rb->resval.rbinary.clen = static_cast<short>(length);
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(length == 0 ? 1 : length));
        if (rb->resval.rbinary.buf == nullptr) throw std::bad_alloc();
        std::memcpy(rb->resval.rbinary.buf, m_arena.data() + offset, length);
        m_arena.resize(before);
        break;
      }
      default:
        // 1006..1009 and 1014..1039, 1043..1069: no such extended-data type.
        return DxfStatus::failurePlain(group.line, "an extended-data group the format defines",
                                       std::to_string(group.code));
    }
  }
  if (depth != 0) {
    return DxfStatus::failurePlain(groups.back().line, "1002 \"}\" closing the list",
                                   "the end of the object");
  }
  if (xdata != nullptr) *xdata = std::move(owner);
  return DxfStatus::ok();
}

}  // namespace standin::internal
