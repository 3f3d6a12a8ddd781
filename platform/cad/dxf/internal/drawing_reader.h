// The reader's driver and its stages over one file's bytes, one class whose
// parts live in a source file each: the pass over the sections and the end
// of a read (drawing_reader.cpp), records indexed in the order of the file
// (record_index.cpp), records loaded (record_loading.cpp), the structure
// bound (structure_binding.cpp).
//
// A drawing is read in one pass over the bytes: every record of TABLES,
// BLOCKS, ENTITIES and OBJECTS gets the empty object of its class, added to
// the new database under the record's handle, and is
// then loaded (dxfInFields) at once when everything it refers to is there
// already: the objects its pointer groups name, the table records its
// names name, its owner. A record that refers ahead (an extension
// dictionary, a dictionary's entries, a file whose tables come late) keeps
// its groups and is loaded after the pass, when every object of the file
// has an id, exactly as it would have been loaded at once had the file
// been in the other order. Table records wait for the end of the tables,
// so that records find each other by name whatever the order of the
// tables (a layer names its linetype). The structure (block contents,
// vertices, attributes) is bound last, in the order of the file.
//
// Records the stand-in has no class for are skipped, as the host keeps
// proxy data out. The database is handed over only when all is through.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/base/error_status.h"
#include "cad/db/database.h"
#include "cad/db/objects/object.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/dxf/internal/class_loaders.h"
#include "cad/dxf/internal/dxf_version.h"
#include "cad/dxf/internal/header_loader.h"
#include "cad/dxf/internal/read_status.h"
#include "cad/dxf/internal/record_filer.h"
#include "cad/dxf/internal/record_items.h"
#include "cad/dxf/internal/sections.h"
#include "cad/dxf/internal/symbol_names.h"
#include "cad/dxf/internal/text_encoding.h"

namespace standin::internal {

struct DrawingReadResult {
  Acad::ErrorStatus status = Acad::eOk;
  DxfFailure failure;
};

// Reads `bytes` (ASCII or binary DXF) into a new database. Success: eOk and
// `db` set. Failure: the status and `failure`; `db` untouched.
DrawingReadResult read_drawing(std::string_view bytes, const DxfReadOptions& options,
                               std::unique_ptr<AcDbDatabase>& db, DxfFileInfo& info);

// The host's ANSI code page now (it follows the UI language).
unsigned host_ansi_code_page();

// One read of the ASCII DXF `bytes`, which must outlive it.
class DrawingReader final : private DxfHandleResolver {
 public:
  DrawingReader(std::string_view bytes, const DxfReadOptions& options, DxfFileInfo& info)
      : m_bytes(bytes),
        m_options(options),
        m_info(info),
        m_layerNames(m_namesByTable["LAYER"]),
        m_linetypeNames(m_namesByTable["LTYPE"]),
        m_styleNames(m_namesByTable["STYLE"]),
        m_dimStyleNames(m_namesByTable["DIMSTYLE"]),
        m_appNames(m_namesByTable["APPID"]) {}

  // Success: eOk and `db` set. Failure: the status and the failure; `db`
  // untouched.
  DrawingReadResult run(std::unique_ptr<AcDbDatabase>& db);

 private:
  static constexpr std::size_t kBytesPerRecordAtLeast = 100;
  static constexpr std::uint32_t kNoHead = UINT32_MAX;

  // What loading does with a record that has an object.
  enum class EntryKind : std::uint8_t {
    kSkip,         // no object: unknown type, or structure only (ENDTAB, ENDBLK, SEQEND)
    kTable,        // a symbol table (its own groups are not kept)
    kTableRecord,  // owner: its table
    kBlockBegin,   // BLOCK: its groups go to the block record
    kEntity,       // owner: a block record
    kVertex,       // owner: a polyline
    kAttribute,    // owner: a block reference
    kObject,       // owner: from its 330 group
  };

  struct Entry {
    AcDbObject* object = nullptr;
    AcDbObject* owner = nullptr;
    EntryKind kind = EntryKind::kSkip;
    bool loaded = false;
    // Left out for a value the host refuses (or with its polyline).
    bool invalid = false;
    DxfStyleGroup styleGroup = DxfStyleGroup::kNone;
    // A vertex's or attribute's POLYLINE or INSERT (the index of its entry).
    std::uint32_t head = kNoHead;
  };

  // A record whose loading waits for the end of the pass: its groups (views
  // into the file's bytes) are kept in one arena.
  struct DeferredRecord {
    DxfGroup head;
    std::size_t first;
    std::size_t count;
    std::size_t entry;
  };

  enum class ComplexKind : std::uint8_t { kNone, kPolyline, kInsert };

  struct Complex {
    ComplexKind kind = ComplexKind::kNone;
    AcDbObject* object = nullptr;  // nullptr when the head was skipped
    PolylineKind polyline = PolylineKind::kNone;
    bool attributesFollow = false;
    std::uint32_t line = 0;
    std::string type;
    std::uint32_t entry = kNoHead;  // the head's
  };

  enum class LoadMode : std::uint8_t {
    // During the pass: a record that refers to what the file has not given
    // yet waits, with nothing touched.
    kIfReady,
    // After the pass: pointers to nothing are dropped, and missing table
    // records are made.
    kFinal,
  };

  // The table a group of the record names a record of, as the reader
  // resolves it: layers and linetypes of entities, a layer's linetype,
  // text and dimension styles, and the block an INSERT or DIMENSION
  // draws (which the class itself looks up). One place, so that checking
  // names before a load and resolving them in it agree.
  enum class NamedRecord : std::uint8_t { kNone, kLayer, kLinetype, kTextStyle, kDimStyle, kBlock };

  // What resolve_names found for the record loading now.
  struct ResolvedNames {
    // The record is an entity's (its object an AcDbEntity).
    bool entity = false;
    AcDbObjectId layer;
    AcDbObjectId linetype;
    bool hasLinetype = false;
    // The object's owner as an object of the OBJECTS section names it.
    AcDbObjectId objectOwner;
    bool hasControlGroups = false;
    bool hasMarkers = false;
    // A record without its style group: the drawing's STANDARD record, or
    // (when the pass has not found one) the one the end of the pass gives.
    AcDbObjectId standardStyle;
    bool styleAfterThePass = false;
  };

  // The section being indexed.
  enum class Section : std::uint8_t { kTables, kBlocks, kEntities, kObjects };

  // The owner text layout_of found a block for last (a view into the
  // file), and the block: runs of entities name the same owner, and a
  // block, once known, keeps its handle.
  struct OwnerText {
    std::string_view text;
    AcDbObject* block = nullptr;
  };

  struct LayerMemo {
    const char* name = nullptr;
    AcDbObject* layer = nullptr;
  };

  // A STANDARD record looked for during the pass.
  struct StandardStyle {
    enum State : std::uint8_t { kUnknown, kFound, kMissing } state = kUnknown;
    AcDbObject* record = nullptr;
  };

  // Members declared inline are on the path of every record: each is
  // defined in its stage's source file and called only there, where it can
  // be inlined (those called once always are).

  // ---- The pass over the sections, and the end of a read.
  DxfStatus read_sections();
  static bool is_object_section(std::string_view name);
  DxfStatus read_header(DxfSectionReader& sections);
  DxfStatus prepare_after_header();
  DxfStatus read_classes(DxfSectionReader& sections);
  std::string decoded(std::string_view raw);
  DxfStatus make_tables_ready();
  DxfStatus after_the_pass();
  DxfStatus finish();
  void set_current(std::string_view raw, const NameMap& names,
                   Acad::ErrorStatus (AcDbDatabase::*setter)(AcDbObjectId));

  // ---- Records indexed in the order of the file.
  DxfStatus index_section(DxfSectionReader& sections);
  [[gnu::always_inline]] inline DxfStatus index_record(const DxfRecord& record);
  [[gnu::always_inline]] inline DxfStatus record_handle(const DxfRecord& record, std::uint64_t& handle,
                                                        std::uint32_t& line);
  inline DxfStatus adopt(AcDbObject* object, const DxfRecord&);
  inline AcDbObject* block_of_handle(std::uint64_t handle) const;
  AcDbObjectId idOfHandle(std::uint64_t handle) override;
  DxfStatus index_table_record(const DxfRecord& record);
  DxfStatus index_block(const DxfRecord& record);
  DxfStatus new_block_record(const std::string& name, AcDbObject*& block);
  DxfStatus ensure_table(std::string_view tableName);
  void end_reference_without_attributes();
  DxfStatus unclosed_sequence(const DxfRecord& record);
  [[gnu::always_inline]] inline DxfStatus layout_of(const DxfRecord& record, AcDbObject*& block);
  inline const DxfClassLoader* loader_of(std::string_view type);
  AcDbObject* make_custom(std::string_view type, bool entity);
  void build_class_index();
  inline DxfStatus index_entity(const DxfRecord& record, AcDbObject* block);
  DxfStatus index_object(const DxfRecord& record);

  // ---- Loading.
  DxfStatus load_or_defer(const DxfRecord& record, std::size_t entryIndex);
  void defer(const DxfRecord& record, std::size_t entryIndex);
  DxfStatus load_deferred(LoadMode mode);
  inline bool can_load_now(const Entry& entry) const;
  inline DxfStatus load_record(const DxfRecord& record, std::size_t entryIndex, LoadMode mode, bool& waits);
  inline AcDbObject* usable_layer(const char* name);
  static inline AcDbObject* usable(const NameMap& names, const char* name);
  static inline NamedRecord named_record(int code, bool entity, bool layer, std::string_view type);
  [[gnu::always_inline]] inline DxfStatus resolve_names(const DxfRecord& record, const Entry& entry, LoadMode mode,
                                                        const resbuf* xdata, ResolvedNames& out, bool& waits);
  inline bool drops_markers() const;
  inline bool names_a_style(DxfStyleGroup group) const;
  DxfStatus standard_style(DxfStyleGroup group, LoadMode mode, std::uint32_t line, ResolvedNames& out);
  static void set_style(AcDbObject& object, AcDbObjectId style);
  DxfStatus set_styles_after_the_pass();
  void skip_invalid_entity(std::size_t entryIndex, const DxfRecord& record, const DxfFailure& why);
  void drop_invalid_entities();
  inline DxfStatus resolve_item(const DxfItem& item, std::string_view type, bool isLayer, LoadMode mode,
                                ResolvedNames& out, bool& leaveOut, bool& waits);
  [[gnu::always_inline]] inline DxfStatus load_open_object(const DxfRecord& record, const Entry& entry,
                                                           AcDbObject& object, UniqueResbuf& xdata,
                                                           const ResolvedNames& names, bool& unsupported,
                                                           DxfStatus& refused);
  DxfStatus refused_by_class(const DxfRecord& record, const DxfRecordFiler& filer, Acad::ErrorStatus es);
  AcDbObjectId object_level_owner() const;
  AcDbObjectId extension_dictionary() const;
  template <class Record>
  DxfStatus record_named(const DxfItem& item, NameMap& names, std::string_view tableName,
                         AcDbObjectId& id);
  DxfStatus layer_named(const DxfItem& item, AcDbObjectId& id);
  DxfStatus linetype_named(const DxfItem& item, AcDbObjectId& id);
  DxfStatus attach_xdata(const DxfRecord& record, AcDbObject& object, const resbuf* xdata);
  DxfStatus load_block_begin(const DxfRecord& record, AcDbObject& object);

  // ---- The structure bound.
  AcDbObject* table_named(std::string_view tableName) const;
  void set_table_ids();
  void bind_table_records();
  void bind_structure();
  DxfStatus add_new_object(std::unique_ptr<AcDbObject> object);
  static AcDbObjectId id_of(const AcDbObject* object);
  void bind_table_record(AcDbObject* record, AcDbObject* table);

  std::string_view m_bytes;
  const DxfReadOptions& m_options;
  DxfFileInfo& m_info;
  std::unique_ptr<AcDbDatabase> m_db;
  HeaderValues m_header;
  std::uint32_t m_acadverLine = 0;
  DxfVersion m_version = DxfVersion::kR12;
  std::unique_ptr<DxfTextDecoder> m_decoder;
  std::unique_ptr<DxfItemBuilder> m_items;
  // The status a failure reports; malformed input unless a stage says
  // otherwise.
  Acad::ErrorStatus m_status = Acad::eBadDxfSequence;

  // Index pass state.
  Section m_section = Section::kTables;
  AcDbObject* m_table = nullptr;
  const DxfTableLoader* m_tableLoader = nullptr;
  bool m_inTable = false;
  AcDbObject* m_block = nullptr;
  std::uint32_t m_blockLine = 0;
  Complex m_complex;
  static constexpr std::size_t kLoaderCacheSize = 32;
  const DxfClassLoader* m_loaderCache[kLoaderCacheSize] = {};
  DxfClassCache m_classes;
  std::vector<Entry> m_entries;
  std::vector<std::unique_ptr<AcDbObject>> m_unhandled;
  // The handle of the record being indexed (0: none) and its line.
  std::uint64_t m_recordHandle = 0;
  std::uint32_t m_recordHandleLine = 0;
  // The highest handle the file uses (or $HANDSEED less one).
  std::uint64_t m_lastHandle = 0;
  std::vector<std::pair<AcDbObject*, AcDbObject*>> m_tableRecords;
  std::unordered_map<std::string_view, AcDbObject*> m_tables;
  NameMap m_blocksByName;
  std::unordered_map<std::uint64_t, AcDbObject*> m_blocksByHandle;
  OwnerText m_layoutByText;
  // The records of each table by name (the block table's are
  // m_blocksByName).
  std::unordered_map<std::string_view, NameMap> m_namesByTable;
  // The ones every record may ask (the map's nodes stay where they are).
  NameMap& m_layerNames;
  static constexpr std::size_t kLayerMemoSize = 64;
  LayerMemo m_layerMemo[kLayerMemoSize];
  NameMap& m_linetypeNames;
  NameMap& m_styleNames;
  NameMap& m_dimStyleNames;
  NameMap& m_appNames;
  AcDbObject* m_namedObjects = nullptr;
  std::unordered_map<std::string_view, std::string> m_customClasses;
  std::optional<std::unordered_map<std::string, std::string>> m_classesByDxfName;

  bool m_tablesReady = false;
  std::vector<DeferredRecord> m_deferred;
  std::vector<DxfGroup> m_deferredGroups;
  // The objects of the records that wait.
  std::unordered_set<const AcDbObject*> m_waitingObjects;
  DxfRecord m_deferredRecord;
  // While a record loads during the pass: a pointer group names a handle
  // not seen yet.
  bool m_strictPointers = false;
  bool m_pointerAhead = false;

  // The STANDARD records of the text and dimension style tables, once
  // looked for during the pass; the entities that wait for one.
  StandardStyle m_standardStyles[2];
  std::vector<std::size_t> m_styleAfterThePass;

  // Scratch, reused from record to record.
  DxfRecord m_record;
  std::vector<DxfItem> m_itemList;
  std::string m_nameKey;
  std::uint64_t m_lastResolvedHandle = 0;
  AcDbObjectId m_lastResolvedId;
};

}  // namespace standin::internal
