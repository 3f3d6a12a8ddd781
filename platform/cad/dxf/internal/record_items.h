// The typed-value stage: the groups of one record become the items an
// object reads with dxfInFields, as acdbEntGet would list them: the three
// coordinate groups of a point merged into one point item, numbers parsed
// by the type of their code, strings in the host's code page, handles of
// pointer groups turned into object ids, binary chunks decoded. Extended
// data (from its first 1001 group on) becomes a result-buffer chain of its
// own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/object_id.h"
#include "cad/dxf/internal/read_status.h"
#include "cad/dxf/internal/tokenizer.h"

namespace standin::internal {

class DxfTextDecoder;

// One item: a result buffer (rbnext unused) whose strings and binary data
// the builder owns, with where it came from in the file.
struct DxfItem {
  resbuf rb;
  std::uint32_t line;
  std::string_view raw;
};

// How pointer groups find their objects: the id of the object that has the
// handle in the drawing being read, or the null id when none has.
class DxfHandleResolver {
 public:
  virtual AcDbObjectId idOfHandle(std::uint64_t handle) = 0;

 protected:
  ~DxfHandleResolver() = default;
};

// How the record's groups are read where record types differ.
struct DxfRecordForm {
  // In a DIMSTYLE record the handle is group 105 and group 5 is a string
  // (DIMBLK, from before records had handles).
  bool fiveIsText = false;
  // Groups 1 and 3 of REGION, 3DSOLID and BODY hold modeller data, which
  // is not text: it is kept byte for byte (an encoded 'C' is a
  // backslash, which must not start an escape).
  bool modelerData = false;
  // Subclass markers are ignored (R12): the object's own handle (5, or
  // 105 in DIMSTYLE), which is left out before the first marker since the
  // database has it already, is then left out anywhere.
  bool markersIgnored = false;
  // The record is an entity's: its layer (8) and linetype (6) groups, which
  // the reader resolves itself, are set aside (asideNames) rather than
  // listed with the items the entity reads.
  bool asideEntityNames = false;
};

// A group of a record that may name a table record (2, 3, 6, 7, 8): among
// the items (index into them) or set aside (index into asideNames).
struct DxfNameRef {
  bool aside;
  std::uint32_t index;
};

class DxfItemBuilder {
 public:
  // `bytes` holds every group the builder is given (the file).
  DxfItemBuilder(DxfTextDecoder& text, DxfHandleResolver& handles, std::string_view bytes);

  // Converts `groups`. The items stay valid until the next build. Groups
  // the format does not define (kUnknown codes) are left out. A pointer
  // group whose handle names nothing is left out too (a dangling pointer,
  // which some writers leave behind). `xdata` receives the extended data
  // chain (nullptr when there is none); when `xdata` is nullptr extended
  // data is dropped.
  // Failure: a value that does not parse for its code, a point without its
  // Y group, extended data that is not led by a 1001 group or has
  // unbalanced 1002 braces; with the line and value of the group.
  DxfStatus build(std::span<const DxfGroup> groups, std::vector<DxfItem>& items,
                  UniqueResbuf* xdata, DxfRecordForm form = {});

  // Of the last build: the groups that may name a table record, in the
  // order of the record; the layer and linetype groups set aside; whether
  // the items have a subclass marker (100) and a control group (102).
  std::span<const DxfNameRef> names() const { return m_nameRefs; }
  std::span<const DxfItem> asideNames() const { return m_aside; }
  bool hasMarkers() const { return m_hasMarkers; }
  bool hasControlGroups() const { return m_hasControlGroups; }
  // Whether an entity's items have a common group (colour, lineweight, ...)
  // after a marker of its class (see quirk_move_common_groups_to_entity_level).
  bool commonGroupsAfterClassMarker() const { return m_commonGroupsAfterClassMarker; }

  // True when an item's string is one of the names kept for the whole
  // read (not in the record's own arena): its address then always holds
  // the same text.
  bool keepsForTheRead(const char* text) const {
    const auto address = reinterpret_cast<std::uintptr_t>(text);
    const auto arena = reinterpret_cast<std::uintptr_t>(m_arena.data());
    return address - arena >= m_arena.size();
  }

 private:
  DxfStatus convert(std::span<const DxfGroup> groups, std::size_t& index, DxfItem& item, bool& keep,
                    DxfRecordForm form);
  DxfStatus build_xdata(std::span<const DxfGroup> groups, std::size_t index, UniqueResbuf* xdata);
  // Keeps text (with a trailing NUL) in the arena, in the host's code page
  // or (decode false) as it is; returns its offset.
  std::size_t keep_text(std::string_view text, bool decode = true);
  std::size_t keep_binary(std::string_view hex, bool& ok);
  // parse_handle, through a memo of the last text parsed (a view into the
  // file, which outlives the builder).
  std::optional<std::uint64_t> handle_of(std::string_view text);
  // The decoded text of a short name group, kept for the whole read, or
  // nullptr when the group is not one (it goes to the arena then).
  const char* interned_name(int code, std::string_view text);

  // Names outlive the record: blocks that never move.
  class NameStore {
   public:
    char* keep(std::string_view text);

   private:
    static constexpr std::size_t kBlockSize = 4096;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
  };

  DxfTextDecoder& m_text;
  DxfHandleResolver& m_handles;
  // The first byte of the file: the quick parsers read blocks that end at
  // a value's end and may start before it, down to here.
  const char* m_bytesBegin;
  // Names repeat from record to record (subclass markers, layers): the
  // last one seen in each slot, by its bytes.
  struct InternedName {
    std::uint64_t words[2];
    std::size_t size;
    const char* text;
  };
  // interned_name for a name not in its slot: kept, and put in the slot.
  // Out of line, so that finding a name saves no registers for this.
  [[gnu::noinline]] const char* intern_new(InternedName& slot, const std::uint64_t (&words)[2], std::string_view text);
  static constexpr unsigned kInternedBits = 9;
  InternedName m_interned[1u << kInternedBits] = {};
  NameStore m_names;
  std::string m_scratch;
  // A string for its cheap appends; it keeps its capacity from record to
  // record.
  std::string m_arena;
  // Items whose rstring / rbinary.buf still hold an arena offset.
  std::vector<std::size_t> m_stringItems;
  std::vector<std::size_t> m_binaryItems;
  // The items those offsets belong to.
  std::vector<std::size_t> m_stringOwners;
  std::vector<std::size_t> m_binaryOwners;
  // String owners with this bit are set-aside items.
  static constexpr std::size_t kAsideOwner = std::size_t(1) << 62;
  std::vector<DxfNameRef> m_nameRefs;
  std::vector<DxfItem> m_aside;
  bool m_hasMarkers = false;
  bool m_hasControlGroups = false;
  bool m_commonGroupsAfterClassMarker = false;
  std::string_view m_lastHandleText;
  std::uint64_t m_lastHandle = 0;
};

// The code of the Y group of a point whose X group is `code`, or 0 when the
// code is not the X of a point (10..18, 110..112, 210, 1010..1013).
int point_y_code(int code);

}  // namespace standin::internal
