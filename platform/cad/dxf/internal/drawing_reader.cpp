// The reader's driver. A drawing is read in one pass over the bytes: every
// record of TABLES, BLOCKS, ENTITIES and OBJECTS gets the empty object of
// its class, added to the new database under the record's handle, and is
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
#include "cad/dxf/internal/drawing_reader.h"

#include <strings.h>

#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/mtext.h"
#include "cad/db/entities/text.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/db/entities/polygon_mesh.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polyline_3d.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/regapp_table.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/db/tables/symbol_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/dxf/internal/binary_dxf.h"
#include "cad/dxf/internal/class_loaders.h"
#include "cad/dxf/internal/dxf_version.h"
#include "cad/dxf/internal/group_value.h"
#include "cad/dxf/internal/header_loader.h"
#include "cad/dxf/internal/producer_quirks.h"
#include "cad/dxf/internal/record_filer.h"
#include "cad/dxf/internal/record_items.h"
#include "cad/dxf/internal/sections.h"
#include "cad/dxf/internal/text_encoding.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/codepage.h"

namespace standin::internal {

namespace {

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

constexpr std::uint32_t kNoHead = UINT32_MAX;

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

// Case-insensitive keys for symbol names, which the host compares without
// regard to case.
// Transparent, so that names are looked up without copying them.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    std::size_t h = 1469598103934665603ull;
    for (char c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
  }
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i];
      char y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }
};
using NameMap = std::unordered_map<std::string, AcDbObject*, NameHash, NameEqual>;

bool names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// R12 names its layout blocks "$MODEL_SPACE" and "$PAPER_SPACE"; later
// files "*Model_Space" and "*Paper_Space" (written in any case).
std::string layout_block_name(std::string name) {
  if (names_equal(name, "$MODEL_SPACE") || names_equal(name, ACDB_MODEL_SPACE)) return ACDB_MODEL_SPACE;
  if (names_equal(name, "$PAPER_SPACE") || names_equal(name, ACDB_PAPER_SPACE)) return ACDB_PAPER_SPACE;
  return name;
}

std::string describe_group(int code, std::string_view value) {
  return std::to_string(code) + " " + quote_found(value);
}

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

  static constexpr std::size_t kBytesPerRecordAtLeast = 100;

  DrawingReadResult run(std::unique_ptr<AcDbDatabase>& db) {
    DrawingReadResult result;
    m_db = std::make_unique<AcDbDatabase>(false);
    // Records of a drawing take a hundred bytes or more of its file.
    m_db->standinReserveObjects(m_bytes.size() / kBytesPerRecordAtLeast);
    DxfStatus status = read_sections();
    if (status.isOk()) status = after_the_pass();
    if (status.isOk()) status = finish();
    if (!status.isOk()) {
      result.status = m_status;
      result.failure = status.failureInfo();
      return result;
    }
    db = std::move(m_db);
    return result;
  }

 private:
  // ---- The pass over the sections.

  DxfStatus read_sections() {
    DxfSectionReader sections(m_bytes);
    bool sawHeader = false;
    for (;;) {
      std::string_view name;
      DXF_TRY(sections.nextSection(name));
      if (name.empty()) break;
      if (name == "HEADER" && !sawHeader) {
        sawHeader = true;
        DXF_TRY(read_header(sections));
        continue;
      }
      DXF_TRY(prepare_after_header());
      if (name == "CLASSES") {
        DXF_TRY(read_classes(sections));
      } else if (is_object_section(name)) {
        m_section = name == "TABLES"     ? Section::kTables
                    : name == "BLOCKS"   ? Section::kBlocks
                    : name == "ENTITIES" ? Section::kEntities
                                         : Section::kObjects;
        // The tables are complete once another section starts.
        if (name != "TABLES" && !m_tablesReady) DXF_TRY(make_tables_ready());
        DXF_TRY(index_section(sections));
      } else {
        DXF_TRY(sections.skipSection());
      }
    }
    return prepare_after_header();
  }

  static bool is_object_section(std::string_view name) {
    return name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
  }

  DxfStatus read_header(DxfSectionReader& sections) {
    DxfRecord record;
    for (bool end = false;;) {
      DXF_TRY(sections.nextHeaderVariable(record, end));
      if (end) break;
      DXF_TRY(load_header_variable(record, m_db->variables(), m_header));
      if (record.type() == "$ACADVER" && !record.groups.empty()) m_acadverLine = record.groups.front().line;
    }
    return prepare_after_header();
  }

  // Decides the version and the text encoding once, after the HEADER (or
  // at the first section when the file has none).
  DxfStatus prepare_after_header() {
    if (m_decoder != nullptr) return DxfStatus::ok();
    const std::string_view acadver =
        m_header.acadver.empty() ? kQuirkVersionWhenMissing : m_header.acadver;
    std::optional<DxfVersion> version = parse_dxf_version(acadver);
    if (!version) {
      m_status = Acad::eInvalidDwgVersion;
      return DxfStatus::failure(m_acadverLine, "a DXF version such as AC1015", acadver);
    }
    m_version = *version;
    m_info.version = std::string(acadver);
    const unsigned target =
        m_options.targetCodePage != 0 ? m_options.targetCodePage : host_ansi_code_page();
    unsigned drawingCodePage = code_page_from_dwgcodepage(m_header.dwgcodepage);
    // No (or an unknown) $DWGCODEPAGE: the host reads the bytes in its own
    // code page, as the real host does.
    if (drawingCodePage == 0 || !is_supported_code_page(drawingCodePage)) drawingCodePage = target;
    const unsigned source = has_utf8_strings(m_version) ? kCodePageUtf8 : drawingCodePage;
    m_decoder = std::make_unique<DxfTextDecoder>(source, drawingCodePage, target);
    m_items = std::make_unique<DxfItemBuilder>(*m_decoder, static_cast<DxfHandleResolver&>(*this), m_bytes);
    m_info.sourceCodePage = source;
    m_info.targetCodePage = target;
    m_info.pickstyle = m_header.pickstyle ? *m_header.pickstyle : -1;
    return DxfStatus::ok();
  }

  DxfStatus read_classes(DxfSectionReader& sections) {
    DxfRecord record;
    for (bool end = false;;) {
      DXF_TRY(sections.nextRecord(record, end));
      if (end) return DxfStatus::ok();
      if (record.type() != "CLASS") continue;
      const std::string_view dxfName = trim_blanks(record_string(record, 1));
      const std::string_view className = trim_blanks(record_string(record, 2));
      if (!dxfName.empty() && !className.empty()) m_customClasses.emplace(dxfName, className);
    }
  }

  DxfStatus index_section(DxfSectionReader& sections) {
    m_inTable = false;
    m_table = nullptr;
    m_tableLoader = nullptr;
    m_block = nullptr;
    m_complex = Complex{};
    DxfRecord& record = m_record;
    for (bool end = false;;) {
      DXF_TRY(sections.nextRecord(record, end));
      if (end) break;
      const std::size_t entry = m_entries.size();
      DXF_TRY(index_record(record));
      DXF_TRY(load_or_defer(record, entry));
    }
    end_reference_without_attributes();
    if (m_complex.kind != ComplexKind::kNone) {
      return DxfStatus::failurePlain(m_complex.line, "0 SEQEND closing the " + m_complex.type,
                                     "the end of the section");
    }
    if (m_section == Section::kBlocks && m_block != nullptr) {
      return DxfStatus::failurePlain(m_blockLine, "0 ENDBLK closing the block", "the end of the section");
    }
    return DxfStatus::ok();
  }

  DxfStatus index_record(const DxfRecord& record) {
    // Every handle of the file, skipped records' too, stays taken, so that
    // a pointer to an object kept out never finds an object made here.
    m_recordHandleLine = record.head.line;
    DXF_TRY(record_handle(record, m_recordHandle, m_recordHandleLine));
    if (m_recordHandle > m_lastHandle) m_lastHandle = m_recordHandle;
    if (m_section == Section::kTables) return index_table_record(record);
    if (m_section == Section::kBlocks) {
      const std::string_view type = record.type();
      if (type == "BLOCK") return index_block(record);
      if (type == "ENDBLK") {
        end_reference_without_attributes();
        if (m_complex.kind != ComplexKind::kNone) return unclosed_sequence(record);
        if (m_block == nullptr) return DxfStatus::failure(record.head.line, "0 BLOCK before 0 ENDBLK", type);
        m_block = nullptr;
        m_entries.push_back({});
        return DxfStatus::ok();
      }
      if (m_block == nullptr) {
        return DxfStatus::failure(record.head.line, "0 BLOCK starting a block", type);
      }
      return index_entity(record, m_block);
    }
    if (m_section == Section::kEntities) return index_entity(record, nullptr);
    return index_object(record);
  }

  // -- Handles.

  // The record's own handle (5; 105 in DIMSTYLE records, whose 5 is
  // DIMBLK); 0 when it has none (R12 files without $HANDLING).
  DxfStatus record_handle(const DxfRecord& record, std::uint64_t& handle, std::uint32_t& line) {
    handle = 0;
    const int code = record.type() == "DIMSTYLE" ? 105 : 5;
    for (const DxfGroup& group : record.groups) {
      if (group.code == 100) break;
      if (group.code == code) {
        line = group.line;
        return read_handle(group, handle, m_bytes.data());
      }
    }
    return DxfStatus::ok();
  }

  // Adds a new object to the database under the record's handle, or keeps
  // it until the pass is through when it has none (so that no handle
  // the file gives later is taken by it).
  DxfStatus adopt(AcDbObject* object, const DxfRecord&) {
    std::unique_ptr<AcDbObject> owned(object);
    const std::uint64_t handle = m_recordHandle;
    const std::uint32_t line = m_recordHandleLine;
    if (handle == 0) {
      m_unhandled.push_back(std::move(owned));
      return DxfStatus::ok();
    }
    AcDbObjectId id;
    const Acad::ErrorStatus es = m_db->addAcDbObjectWithHandle(id, object, AcDbHandle(handle));
    if (es == Acad::eDuplicateKey) {
      char text[17];
      AcDbHandle(handle).getIntoAsciiBuffer(text, sizeof text);
      return DxfStatus::failurePlain(line, "a handle no other object of the file has",
                                     std::string("\"") + text + "\" a second time");
    }
    if (es != Acad::eOk) {
      return DxfStatus::failurePlain(line, "an object the database accepts", "status " + std::to_string(es));
    }
    owned.release();
    object->close();
    return DxfStatus::ok();
  }

  // The block record the file calls `handle`, if it has been indexed.
  AcDbObject* block_of_handle(std::uint64_t handle) const {
    auto found = m_blocksByHandle.find(handle);
    return found != m_blocksByHandle.end() ? found->second : nullptr;
  }

  AcDbObjectId idOfHandle(std::uint64_t handle) override {
    // Runs of records point at the same owner: the last answer is kept.
    if (handle == m_lastResolvedHandle) return m_lastResolvedId;
    AcDbObjectId id;
    if (m_db->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk) {
      // The object may come later in the file.
      if (m_strictPointers) m_pointerAhead = true;
      return AcDbObjectId();
    }
    m_lastResolvedHandle = handle;
    m_lastResolvedId = id;
    return id;
  }

  std::string decoded(std::string_view raw) {
    std::string scratch;
    return std::string(m_decoder->decode(raw, scratch));
  }

  // -- TABLES.

  DxfStatus index_table_record(const DxfRecord& record) {
    const std::string_view type = record.type();
    if (type == "TABLE") {
      m_inTable = true;
      m_tableLoader = find_table_loader(trim_blanks(record_string(record, 2)));
      m_table = nullptr;
      if (m_tableLoader == nullptr) {
        m_entries.push_back({});
        return DxfStatus::ok();
      }
      // A second table of a kind adds its records to the first.
      auto existing = m_tables.find(m_tableLoader->tableName);
      if (existing != m_tables.end()) {
        m_table = existing->second;
        m_entries.push_back({});
        return DxfStatus::ok();
      }
      AcDbObject* table = m_classes.create(m_tableLoader->tableClass);
      if (table == nullptr) {
        m_entries.push_back({});
        m_tableLoader = nullptr;
        return DxfStatus::ok();
      }
      DXF_TRY(adopt(table, record));
      m_table = table;
      m_tables.emplace(m_tableLoader->tableName, table);
      m_entries.push_back({table, nullptr, EntryKind::kTable});
      return DxfStatus::ok();
    }
    if (type == "ENDTAB") {
      m_inTable = false;
      m_table = nullptr;
      m_tableLoader = nullptr;
      m_entries.push_back({});
      return DxfStatus::ok();
    }
    if (!m_inTable) return DxfStatus::failure(record.head.line, "0 TABLE starting a table", type);
    // Tables the stand-in does not keep, and records that do not belong to
    // their table, are skipped.
    if (m_table == nullptr || type != m_tableLoader->recordType) {
      ++m_info.skippedRecords;
      m_entries.push_back({});
      return DxfStatus::ok();
    }
    AcDbObject* object = m_classes.create(m_tableLoader->recordClass);
    auto* symbol = AcDbSymbolTableRecord::cast(object);
    if (symbol == nullptr) {
      delete object;
      ++m_info.skippedRecords;
      m_entries.push_back({});
      return DxfStatus::ok();
    }
    std::string name = decoded(record_string(record, 2));
    if (m_tableLoader->tableName == "BLOCK_RECORD") name = layout_block_name(std::move(name));
    symbol->standinSetName(name.c_str());
    DXF_TRY(adopt(object, record));
    m_tableRecords.push_back({object, m_table});
    if (m_tableLoader->tableName == "BLOCK_RECORD") {
      m_blocksByName.emplace(name, object);
      if (m_recordHandle != 0) m_blocksByHandle.emplace(m_recordHandle, object);
    }
    m_namesByTable[m_tableLoader->tableName].emplace(name, object);
    m_entries.push_back({object, m_table, EntryKind::kTableRecord});
    return DxfStatus::ok();
  }

  // -- BLOCKS.

  DxfStatus index_block(const DxfRecord& record) {
    end_reference_without_attributes();
    if (m_complex.kind != ComplexKind::kNone) return unclosed_sequence(record);
    if (m_block != nullptr) {
      return DxfStatus::failure(record.head.line, "0 ENDBLK before the next block", record.type());
    }
    std::string name = layout_block_name(decoded(trim_blanks(record_string(record, 2))));
    if (name.empty()) {
      return DxfStatus::failurePlain(record.head.line, "2 and the name of the block", "a block without one");
    }
    AcDbObject* block = nullptr;
    // R13 on: the block record is named by the BLOCK's owner (330) and by
    // its name; R12 has no block records, so the BLOCK makes one.
    for (const DxfGroup& group : record.groups) {
      if (group.code == 100) break;
      if (group.code != 330) continue;
      std::uint64_t owner = 0;
      if (read_handle(group, owner, m_bytes.data()).isOk()) block = block_of_handle(owner);
      break;
    }
    if (block == nullptr) {
      auto found = m_blocksByName.find(name);
      if (found != m_blocksByName.end()) block = found->second;
    }
    if (block == nullptr) DXF_TRY(new_block_record(name, block));
    m_block = block;
    m_blockLine = record.head.line;
    m_entries.push_back({block, nullptr, EntryKind::kBlockBegin});
    return DxfStatus::ok();
  }

  DxfStatus new_block_record(const std::string& name, AcDbObject*& block) {
    DXF_TRY(ensure_table("BLOCK_RECORD"));
    auto* record = new AcDbBlockTableRecord();
    record->standinSetName(name.c_str());
    m_unhandled.emplace_back(record);
    m_blocksByName.emplace(name, record);
    m_tableRecords.push_back({record, m_tables["BLOCK_RECORD"]});
    block = record;
    return DxfStatus::ok();
  }

  // A table the file does not have (R12 has no BLOCK_RECORD table): made
  // empty, with a new handle.
  DxfStatus ensure_table(std::string_view tableName) {
    if (m_tables.find(tableName) != m_tables.end()) return DxfStatus::ok();
    const DxfTableLoader* loader = find_table_loader(tableName);
    AcDbObject* table = m_classes.create(loader->tableClass);
    if (table == nullptr) {
      return DxfStatus::failurePlain(0, "the host's " + std::string(tableName) + " table class",
                                     "none registered");
    }
    m_unhandled.emplace_back(table);
    m_tables.emplace(loader->tableName, table);
    return DxfStatus::ok();
  }

  // -- Entities.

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

  // An INSERT whose 66 does not announce attributes ends at the next
  // record that is not one.
  void end_reference_without_attributes() {
    if (m_complex.kind == ComplexKind::kInsert && !m_complex.attributesFollow) m_complex = Complex{};
  }

  DxfStatus unclosed_sequence(const DxfRecord& record) {
    return DxfStatus::failure(record.head.line,
                              m_complex.kind == ComplexKind::kPolyline ? "0 VERTEX or 0 SEQEND"
                                                                        : "0 ATTRIB or 0 SEQEND",
                              record.type());
  }

  // The block record an entity of the ENTITIES section belongs to: the one
  // its owner group names, else model space or (67 = 1) paper space.
  DxfStatus layout_of(const DxfRecord& record, AcDbObject*& block) {
    bool paperSpace = false;
    bool beforeMarkers = true;
    for (const DxfGroup& group : record.groups) {
      if (group.code == 100) beforeMarkers = false;
      if (group.code == 330 && beforeMarkers) {
        // Runs of entities name the same owner in the same bytes.
        if (m_layoutByText.block != nullptr && group.value == m_layoutByText.text) {
          block = m_layoutByText.block;
          return DxfStatus::ok();
        }
        std::uint64_t owner = 0;
        if (read_handle(group, owner, m_bytes.data()).isOk()) block = block_of_handle(owner);
        // The owner decides; the paper-space flag only stands in for one.
        if (block != nullptr) {
          m_layoutByText = {group.value, block};
          return DxfStatus::ok();
        }
      } else if (group.code == 67) {
        paperSpace = trim_blanks(group.value) == "1";
      }
    }
    const std::string name = paperSpace ? ACDB_PAPER_SPACE : ACDB_MODEL_SPACE;
    auto found = m_blocksByName.find(name);
    if (found != m_blocksByName.end()) {
      block = found->second;
      return DxfStatus::ok();
    }
    return new_block_record(name, block);
  }

  // Through a small cache: a drawing has few record types, each met many
  // times over.
  const DxfClassLoader* loader_of(std::string_view type) {
    if (type.empty()) return nullptr;
    const std::size_t slot = (type.size() * 7 + static_cast<unsigned char>(type.front()) * 3 +
                              static_cast<unsigned char>(type.back())) % kLoaderCacheSize;
    const DxfClassLoader* cached = m_loaderCache[slot];
    if (cached != nullptr && cached->dxfName == type) return cached;
    const DxfClassLoader* loader = find_class_loader(type);
    if (loader != nullptr) m_loaderCache[slot] = loader;
    return loader;
  }

  // A record of a class the reader has no loader for: an add-on module's
  // class (named in CLASSES, or known to the class dictionary by its DXF
  // name) when one is loaded and constructible, else nothing.
  AcDbObject* make_custom(std::string_view type, bool entity) {
    AcDbObject* object = nullptr;
    auto named = m_customClasses.find(type);
    if (named != m_customClasses.end()) object = create_object_of_class(named->second.c_str());
    if (object == nullptr) {
      if (!m_classesByDxfName) build_class_index();
      auto found = m_classesByDxfName->find(std::string(type));
      if (found != m_classesByDxfName->end()) object = create_object_of_class(found->second.c_str());
    }
    if (object != nullptr && (AcDbEntity::cast(object) != nullptr) != entity) {
      delete object;
      object = nullptr;
    }
    return object;
  }

  void build_class_index() {
    m_classesByDxfName.emplace();
    AcRxDictionary* classes = acrxClassDictionary;
    if (classes == nullptr) return;
    std::unique_ptr<AcRxDictionaryIterator> it(classes->newIterator());
    for (; it != nullptr && !it->done(); it->next()) {
      AcRxClass* rxClass = AcRxClass::cast(it->object());
      if (rxClass == nullptr || rxClass->dxfName() == nullptr || *rxClass->dxfName() == '\0') continue;
      m_classesByDxfName->emplace(rxClass->dxfName(), rxClass->name());
    }
  }

  DxfStatus index_entity(const DxfRecord& record, AcDbObject* block) {
    const std::string_view type = record.type();
    const DxfClassLoader* loader = loader_of(type);
    const DxfRecordRole role = loader != nullptr ? loader->role : DxfRecordRole::kEntity;

    if (m_complex.kind != ComplexKind::kNone) {
      const bool fits = role == DxfRecordRole::kSequenceEnd ||
                        (m_complex.kind == ComplexKind::kPolyline && role == DxfRecordRole::kVertex) ||
                        (m_complex.kind == ComplexKind::kInsert && role == DxfRecordRole::kAttribute);
      if (!fits) {
        if (m_complex.kind == ComplexKind::kInsert && !m_complex.attributesFollow) {
          m_complex = Complex{};  // an INSERT without attributes ends here
        } else {
          return unclosed_sequence(record);
        }
      }
    }

    switch (role) {
      case DxfRecordRole::kSequenceEnd:
        if (m_complex.kind == ComplexKind::kNone) {
          return DxfStatus::failure(record.head.line, "0 SEQEND only after a POLYLINE or an INSERT", type);
        }
        m_complex = Complex{};
        m_entries.push_back({});
        return DxfStatus::ok();
      case DxfRecordRole::kVertex:
      case DxfRecordRole::kAttribute: {
        if (m_complex.kind == ComplexKind::kNone) {
          return DxfStatus::failure(record.head.line,
                                    role == DxfRecordRole::kVertex ? "0 VERTEX only after a POLYLINE"
                                                                   : "0 ATTRIB only after an INSERT",
                                    type);
        }
        DxfLoadContext context;
        context.polyline = m_complex.polyline;
        context.classes = &m_classes;
        AcDbObject* object = m_complex.object != nullptr ? loader->make(record, context) : nullptr;
        if (object == nullptr) {
          ++m_info.skippedRecords;
          m_entries.push_back({});
          return DxfStatus::ok();
        }
        DXF_TRY(adopt(object, record));
        Entry entry{object, m_complex.object,
                    role == DxfRecordRole::kVertex ? EntryKind::kVertex : EntryKind::kAttribute};
        entry.styleGroup = loader->styleGroup;
        entry.head = m_complex.entry;
        m_entries.push_back(entry);
        return DxfStatus::ok();
      }
      default:
        break;
    }

    if (block == nullptr) DXF_TRY(layout_of(record, block));
    AcDbObject* object = nullptr;
    if (loader != nullptr) {
      object = loader->make(record, DxfLoadContext{PolylineKind::kNone, &m_classes});
    } else {
      object = make_custom(type, true);
    }
    const auto entryIndex = static_cast<std::uint32_t>(m_entries.size());
    if (role == DxfRecordRole::kPolyline) {
      m_complex = Complex{ComplexKind::kPolyline, object,
                          object != nullptr ? polyline_kind(record) : PolylineKind::kUnsupported, true,
                          record.head.line, std::string(type), entryIndex};
    } else if (role == DxfRecordRole::kInsert) {
      m_complex = Complex{ComplexKind::kInsert, object, PolylineKind::kNone,
                          record_int16(record, 66, 0) == 1, record.head.line, std::string(type), entryIndex};
    }
    if (object == nullptr) {
      ++m_info.skippedRecords;
      m_entries.push_back({});
      return DxfStatus::ok();
    }
    DXF_TRY(adopt(object, record));
    Entry entry{object, block, EntryKind::kEntity};
    if (loader != nullptr) entry.styleGroup = loader->styleGroup;
    m_entries.push_back(entry);
    return DxfStatus::ok();
  }

  // -- OBJECTS.

  DxfStatus index_object(const DxfRecord& record) {
    const std::string_view type = record.type();
    const DxfClassLoader* loader = loader_of(type);
    AcDbObject* object = nullptr;
    if (loader != nullptr && loader->role == DxfRecordRole::kObject) {
      object = loader->make(record, DxfLoadContext{PolylineKind::kNone, &m_classes});
    } else if (loader == nullptr) {
      object = make_custom(type, false);
    }
    if (object == nullptr) {
      ++m_info.skippedRecords;
      m_entries.push_back({});
      return DxfStatus::ok();
    }
    DXF_TRY(adopt(object, record));
    // The first dictionary of the section is the named-object dictionary.
    if (m_namedObjects == nullptr && AcDbDictionary::cast(object) != nullptr) m_namedObjects = object;
    m_entries.push_back({object, nullptr, EntryKind::kObject});
    return DxfStatus::ok();
  }

  // ---- The end of the tables: the database learns the tables and records
  // the file has given, and the table records load.

  AcDbObject* table_named(std::string_view tableName) const {
    auto found = m_tables.find(tableName);
    return found != m_tables.end() ? found->second : nullptr;
  }

  void set_table_ids() {
    m_db->standinSetTableIds(id_of(table_named("BLOCK_RECORD")), id_of(table_named("LAYER")),
                             id_of(table_named("LTYPE")), id_of(table_named("STYLE")),
                             id_of(table_named("DIMSTYLE")), id_of(table_named("UCS")), id_of(table_named("APPID")),
                             id_of(table_named("VPORT")), id_of(table_named("VIEW")), id_of(m_namedObjects));
  }

  // Binds every table record that is not yet bound and whose table and
  // record are in the database.
  void bind_table_records() {
    for (const auto& [record, table] : m_tableRecords) {
      if (record->objectId().isNull() || table->objectId().isNull() || !record->ownerId().isNull()) continue;
      bind_table_record(record, table);
    }
  }

  DxfStatus make_tables_ready() {
    m_tablesReady = true;
    set_table_ids();
    bind_table_records();
    return load_deferred(LoadMode::kIfReady);
  }

  // ---- After the pass: objects without handles get theirs, the tables a
  // file lacks are made, the records that waited load, and the structure is
  // bound.

  DxfStatus after_the_pass() {
    m_tablesReady = true;
    for (std::string_view table : {"BLOCK_RECORD", "LAYER", "LTYPE", "STYLE", "DIMSTYLE", "UCS", "VPORT",
                                   "VIEW", "APPID"}) {
      DXF_TRY(ensure_table(table));
    }
    if (m_header.handseed > m_lastHandle + 1) m_lastHandle = m_header.handseed - 1;
    for (std::unique_ptr<AcDbObject>& object : m_unhandled) DXF_TRY(add_new_object(std::move(object)));
    m_unhandled.clear();
    bind_table_records();
    set_table_ids();
    DXF_TRY(load_deferred(LoadMode::kFinal));
    drop_invalid_entities();
    DXF_TRY(set_styles_after_the_pass());
    bind_structure();
    return DxfStatus::ok();
  }

  // Block contents, vertices and attributes, in the order of the file.
  void bind_structure() {
    // Runs of entities share their block: its cast is kept.
    const AcDbObject* lastOwner = nullptr;
    AcDbBlockTableRecord* lastBlock = nullptr;
    for (const Entry& entry : m_entries) {
      if (!entry.loaded) continue;
      const AcDbObjectId id = entry.object->objectId();
      if (entry.owner != nullptr && entry.object->ownerId().isNull() && !entry.owner->objectId().isNull()) {
        AcDbObject* opened = nullptr;
        if (acdbOpenAcDbObject(opened, id, AcDb::kForWrite) == Acad::eOk) {
          opened->setOwnerId(entry.owner->objectId());
          opened->close();
        }
      }
      switch (entry.kind) {
        case EntryKind::kEntity:
          if (entry.owner != lastOwner) {
            lastOwner = entry.owner;
            lastBlock = AcDbBlockTableRecord::cast(entry.owner);
          }
          if (lastBlock != nullptr) lastBlock->standinAddEntityId(id);
          break;
        case EntryKind::kVertex:
          if (auto* polyline = AcDb2dPolyline::cast(entry.owner)) {
            polyline->standinAddVertexId(id);
          } else if (auto* polyline3d = AcDb3dPolyline::cast(entry.owner)) {
            polyline3d->standinAddVertexId(id);
          } else if (auto* mesh = AcDbPolygonMesh::cast(entry.owner)) {
            mesh->standinAddVertexId(id);
          } else if (auto* faces = AcDbPolyFaceMesh::cast(entry.owner)) {
            faces->standinAddVertexId(id);
          }
          break;
        case EntryKind::kAttribute:
          if (auto* reference = AcDbBlockReference::cast(entry.owner)) reference->standinAddAttributeId(id);
          break;
        default:
          break;
      }
    }
  }

  // Adds an object the file did not give a handle, under the next handle
  // after every handle the file has.
  DxfStatus add_new_object(std::unique_ptr<AcDbObject> object) {
    if (m_lastHandle == UINT64_MAX) {
      return DxfStatus::failurePlain(0, "handles below FFFFFFFFFFFFFFFF", "the last handle taken");
    }
    AcDbObjectId id;
    if (m_db->addAcDbObjectWithHandle(id, object.get(), AcDbHandle(++m_lastHandle)) != Acad::eOk) {
      return DxfStatus::failurePlain(0, "an object the database accepts", "one it refused");
    }
    object.release()->close();
    return DxfStatus::ok();
  }

  static AcDbObjectId id_of(const AcDbObject* object) {
    return object != nullptr ? object->objectId() : AcDbObjectId();
  }

  void bind_table_record(AcDbObject* record, AcDbObject* table) {
    AcDbObject* opened = nullptr;
    if (acdbOpenAcDbObject(opened, record->objectId(), AcDb::kForWrite) == Acad::eOk) {
      opened->setOwnerId(table->objectId());
      opened->close();
    }
    if (auto* symbols = AcDbSymbolTable::cast(table)) symbols->standinAddRecordId(record->objectId());
  }

  // ---- Loading.

  enum class LoadMode : std::uint8_t {
    // During the pass: a record that refers to what the file has not given
    // yet waits, with nothing touched.
    kIfReady,
    // After the pass: pointers to nothing are dropped, and missing table
    // records are made.
    kFinal,
  };

  DxfStatus load_or_defer(const DxfRecord& record, std::size_t entryIndex) {
    if (m_entries[entryIndex].object == nullptr) return DxfStatus::ok();
    bool waits = !m_tablesReady;
    if (!waits) DXF_TRY(load_record(record, entryIndex, LoadMode::kIfReady, waits));
    if (waits) defer(record, entryIndex);
    return DxfStatus::ok();
  }

  void defer(const DxfRecord& record, std::size_t entryIndex) {
    m_waitingObjects.insert(m_entries[entryIndex].object);
    m_deferred.push_back({record.head, m_deferredGroups.size(), record.groups.size(), entryIndex});
    m_deferredGroups.insert(m_deferredGroups.end(), record.groups.begin(), record.groups.end());
  }

  // Loads the records that wait, in the order of the file; in kIfReady mode
  // those still not ready go on waiting.
  DxfStatus load_deferred(LoadMode mode) {
    std::size_t kept = 0;
    DxfRecord& record = m_deferredRecord;
    for (std::size_t i = 0; i < m_deferred.size(); ++i) {
      const DeferredRecord waiting = m_deferred[i];
      record.head = waiting.head;
      record.groups.assign(m_deferredGroups.begin() + static_cast<std::ptrdiff_t>(waiting.first),
                           m_deferredGroups.begin() + static_cast<std::ptrdiff_t>(waiting.first + waiting.count));
      bool waits = false;
      DXF_TRY(load_record(record, waiting.entry, mode, waits));
      if (waits) {
        m_deferred[kept++] = waiting;
      } else {
        m_waitingObjects.erase(m_entries[waiting.entry].object);
      }
    }
    m_deferred.resize(kept);
    if (kept == 0) m_deferredGroups.clear();
    return DxfStatus::ok();
  }

  // What a record needs of other objects before it can load now: its
  // object and its owner in the database (objects without a handle get
  // theirs after the pass), a table record bound to its table, a block
  // record loaded before its BLOCK.
  bool can_load_now(const Entry& entry) const {
    if (entry.object->objectId().isNull()) return false;
    // A BLOCK loads into its block record after the record's own groups.
    if (entry.kind == EntryKind::kBlockBegin && m_waitingObjects.count(entry.object) != 0) return false;
    // An owner without its handle yet (a block an R12 file makes) is set
    // when the structure is bound.
    if (entry.kind == EntryKind::kTableRecord || entry.kind == EntryKind::kObject) {
      if (entry.owner != nullptr && entry.owner->objectId().isNull()) return false;
    }
    if (entry.kind == EntryKind::kTableRecord && entry.object->ownerId().isNull()) return false;
    return true;
  }

  DxfStatus load_record(const DxfRecord& record, std::size_t entryIndex, LoadMode mode, bool& waits) {
    Entry& entry = m_entries[entryIndex];
    waits = false;
    if (mode == LoadMode::kIfReady && !can_load_now(entry)) {
      waits = true;
      return DxfStatus::ok();
    }
    if (entry.kind == EntryKind::kTable) {
      entry.loaded = true;  // a table's own groups are not kept
      return DxfStatus::ok();
    }
    UniqueResbuf xdata;
    const std::string_view type = record.type();
    DxfRecordForm form;
    form.fiveIsText = type == "DIMSTYLE";
    form.modelerData = type == "REGION" || type == "3DSOLID" || type == "BODY";
    form.markersIgnored = drops_markers();
    ResolvedNames names;
    names.entity = (entry.kind == EntryKind::kEntity || entry.kind == EntryKind::kVertex ||
                    entry.kind == EntryKind::kAttribute) &&
                   AcDbEntity::cast(entry.object) != nullptr;
    form.asideEntityNames = names.entity && !drops_markers();
    m_strictPointers = mode == LoadMode::kIfReady;
    m_pointerAhead = false;
    DxfStatus built = m_items->build(record.groups, m_itemList, &xdata, form);
    m_strictPointers = false;
    DXF_TRY(std::move(built));
    if (mode == LoadMode::kIfReady && m_pointerAhead) {
      waits = true;
      return DxfStatus::ok();
    }
    DXF_TRY(resolve_names(record, entry, mode, xdata.get(), names, waits));
    if (waits) return DxfStatus::ok();
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, entry.object->objectId(), AcDb::kForWrite) != Acad::eOk) {
      return DxfStatus::failurePlain(record.head.line, "an object the reader can open", "a locked one");
    }
    bool unsupported = false;
    DxfStatus refused;
    DxfStatus status = load_open_object(record, entry, *object, xdata, names, unsupported, refused);
    if (status.isOk() && (unsupported || !refused.isOk())) (void)object->erase(true);
    if (status.isOk() && unsupported) ++m_info.skippedRecords;
    object->close();
    DXF_TRY(std::move(status));
    if (!refused.isOk()) {
      skip_invalid_entity(entryIndex, record, refused.failureInfo());
      return DxfStatus::ok();
    }
    if (names.styleAfterThePass) m_styleAfterThePass.push_back(entryIndex);
    entry.loaded = !unsupported;
    return DxfStatus::ok();
  }

  // usable() for the layer of an entity, through a memo by the address of
  // the name: a name the item builder keeps for the whole read has the same
  // address each time, and none other has it.
  AcDbObject* usable_layer(const char* name) {
    LayerMemo* memo = name != nullptr && m_items->keepsForTheRead(name)
                          ? &m_layerMemo[(reinterpret_cast<std::uintptr_t>(name) >> 3) % kLayerMemoSize]
                          : nullptr;
    if (memo != nullptr && memo->name == name) return memo->layer;
    AcDbObject* layer = usable(m_layerNames, name);
    // Once usable, a record stays so: ids and owners are only ever set.
    if (memo != nullptr && layer != nullptr) *memo = LayerMemo{name, layer};
    return layer;
  }

  // A table record the database holds in its table, found by name.
  static AcDbObject* usable(const NameMap& names, const char* name) {
    if (name == nullptr) return nullptr;
    auto found = names.find(std::string_view(name));
    if (found == names.end() || found->second->objectId().isNull() || found->second->ownerId().isNull()) {
      return nullptr;
    }
    return found->second;
  }

  // The table a group of the record names a record of, as the reader
  // resolves it: layers and linetypes of entities, a layer's linetype,
  // text and dimension styles, and the block an INSERT or DIMENSION
  // draws (which the class itself looks up). One place, so that checking
  // names before a load and resolving them in it agree.
  enum class NamedRecord : std::uint8_t { kNone, kLayer, kLinetype, kTextStyle, kDimStyle, kBlock };
  static NamedRecord named_record(int code, bool entity, bool layer, std::string_view type) {
    // Most groups name nothing: one test for them.
    if (static_cast<unsigned>(code - 2) > 8 - 2) return NamedRecord::kNone;
    if (entity && code == 8) return NamedRecord::kLayer;
    if ((entity || layer) && code == 6) return NamedRecord::kLinetype;
    if (entity && code == 7) return NamedRecord::kTextStyle;
    if (code == 3 && type == "DIMENSION") return NamedRecord::kDimStyle;
    if (code == 2 && (type == "INSERT" || type == "DIMENSION")) return NamedRecord::kBlock;
    return NamedRecord::kNone;
  }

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

  // The table records the record names, by the groups the reader resolves
  // and the names the classes look up themselves, in one pass over its
  // items. The layer and linetype of an entity are resolved here, through
  // the reader's own index of the tables, and left out of the items the
  // entity reads (kept in place). kIfReady: a name whose record is not in
  // its table yet makes the record wait (`waits`), with nothing made; its
  // items are built again when it loads. kFinal: records the tables lack
  // are made (styles a text or a dimension names too), as the host does
  // for minimal files of converters.
  DxfStatus resolve_names(const DxfRecord& record, const Entry& entry, LoadMode mode, const resbuf* xdata,
                          ResolvedNames& out, bool& waits) {
    if (mode == LoadMode::kIfReady) {
      for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 1001 && !usable(m_appNames, rb->resval.rstring)) {
          waits = true;
          return DxfStatus::ok();
        }
      }
    }
    if (entry.kind == EntryKind::kBlockBegin || entry.kind == EntryKind::kTable) return DxfStatus::ok();
    if (entry.styleGroup != DxfStyleGroup::kNone && !names_a_style(entry.styleGroup)) {
      DXF_TRY(standard_style(entry.styleGroup, mode, record.head.line, out));
    }
    const bool isLayer =
        entry.kind == EntryKind::kTableRecord && AcDbLayerTableRecord::cast(entry.object) != nullptr;
    const std::string_view type = record.type();
    if (entry.kind == EntryKind::kObject) out.objectOwner = object_level_owner();
    if (!drops_markers()) {
      // The builder listed the groups that may name a record and set an
      // entity's layer and linetype aside: only those are visited.
      for (const DxfNameRef& ref : m_items->names()) {
        const DxfItem& item = ref.aside ? m_items->asideNames()[ref.index] : m_itemList[ref.index];
        bool leaveOut = false;
        DXF_TRY(resolve_item(item, type, isLayer, mode, out, leaveOut, waits));
        if (waits) return DxfStatus::ok();
      }
      out.hasMarkers = m_items->hasMarkers();
      out.hasControlGroups = m_items->hasControlGroups();
      return DxfStatus::ok();
    }
    // R12: markers are left out too, so every item is visited and the
    // list closed up over what is left out.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_itemList.size(); ++i) {
      const DxfItem& item = m_itemList[i];
      const int code = item.rb.restype;
      if (code == 100) continue;
      bool leaveOut = false;
      DXF_TRY(resolve_item(item, type, isLayer, mode, out, leaveOut, waits));
      if (waits) return DxfStatus::ok();
      if (leaveOut) continue;
      out.hasControlGroups |= code == 102;
      if (kept != i) m_itemList[kept] = item;
      ++kept;
    }
    m_itemList.resize(kept);
    return DxfStatus::ok();
  }

  bool drops_markers() const { return quirk_ignores_subclass_markers(m_version == DxfVersion::kR12); }

  // -- The DXF default of a style group left out: the STANDARD record.

  // Whether the record just built has its style group.
  bool names_a_style(DxfStyleGroup group) const {
    for (const DxfNameRef& ref : m_items->names()) {
      const DxfItem& item = ref.aside ? m_items->asideNames()[ref.index] : m_itemList[ref.index];
      if (item.rb.restype == static_cast<int>(group)) return true;
    }
    return false;
  }

  // The drawing's STANDARD record of the group's table, found by name as
  // the host finds names (in any case; the record keeps its spelling).
  // kIfReady: the record when its table has it, else the style is left to
  // the end of the pass; kFinal: the record, made as a new drawing has it
  // ("Standard") when the file lacks it.
  DxfStatus standard_style(DxfStyleGroup group, LoadMode mode, std::uint32_t line, ResolvedNames& out) {
    const bool text = group == DxfStyleGroup::kTextStyle;
    StandardStyle& memo = m_standardStyles[text ? 0 : 1];
    if (mode == LoadMode::kIfReady) {
      // During the pass the tables are complete: what is not usable now
      // stays so until its end.
      if (memo.state == StandardStyle::kUnknown) {
        memo.record = usable(text ? m_styleNames : m_dimStyleNames, "STANDARD");
        memo.state = memo.record != nullptr ? StandardStyle::kFound : StandardStyle::kMissing;
      }
      if (memo.record != nullptr) {
        out.standardStyle = memo.record->objectId();
      } else {
        out.styleAfterThePass = true;
      }
      return DxfStatus::ok();
    }
    DxfItem item{};
    item.rb.restype = static_cast<short>(group);
    item.rb.resval.rstring = const_cast<char*>("Standard");
    item.line = line;
    item.raw = "Standard";
    if (text) return record_named<AcDbTextStyleTableRecord>(item, m_styleNames, "STYLE", out.standardStyle);
    return record_named<AcDbDimStyleTableRecord>(item, m_dimStyleNames, "DIMSTYLE", out.standardStyle);
  }

  static void set_style(AcDbObject& object, AcDbObjectId style) {
    if (auto* text = AcDbText::cast(&object)) {
      (void)text->setTextStyle(style);
    } else if (auto* mtext = AcDbMText::cast(&object)) {
      (void)mtext->setTextStyle(style);
    } else if (auto* dimension = AcDbDimension::cast(&object)) {
      (void)dimension->setDimensionStyle(style);
    }
  }

  // The STANDARD record for the entities the pass left without a style.
  DxfStatus set_styles_after_the_pass() {
    for (std::size_t index : m_styleAfterThePass) {
      const Entry& entry = m_entries[index];
      if (!entry.loaded) continue;
      ResolvedNames names;
      DXF_TRY(standard_style(entry.styleGroup, LoadMode::kFinal, 0, names));
      AcDbObject* object = nullptr;
      if (acdbOpenAcDbObject(object, entry.object->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
      set_style(*object, names.standardStyle);
      object->close();
    }
    m_styleAfterThePass.clear();
    return DxfStatus::ok();
  }

  // -- Entities the host refuses a value of.

  // Leaves the entity of the entry out with a warning: the record was
  // well formed, but the host refuses one of its values. A refused vertex
  // leaves its whole polyline out (its entry and its vertices, when the
  // structure is bound), and so does a refused polyline or block reference
  // with its vertices or attributes; an attribute alone leaves only itself
  // out. One warning for each entity left out.
  void skip_invalid_entity(std::size_t entryIndex, const DxfRecord& record, const DxfFailure& why) {
    Entry& entry = m_entries[entryIndex];
    entry.invalid = true;
    std::string type(record.type());
    if (entry.head != kNoHead) {
      Entry& head = m_entries[entry.head];
      // Its polyline or block reference is left out already.
      if (head.invalid) return;
      if (entry.kind == EntryKind::kVertex) {
        head.invalid = true;
        const char* dxfName = head.object != nullptr ? head.object->isA()->dxfName() : nullptr;
        if (dxfName != nullptr && *dxfName != '\0') type = dxfName;
      }
    }
    DxfSkippedEntity skipped;
    skipped.line = why.line;
    skipped.type = std::move(type);
    skipped.expected = why.expected;
    skipped.found = why.found;
    m_info.skippedEntities.push_back(std::move(skipped));
  }

  // Erases what skip_invalid_entity left out and is still in the drawing:
  // the polyline of a refused vertex, and the vertices and attributes of a
  // refused head.
  void drop_invalid_entities() {
    if (m_info.skippedEntities.empty()) return;
    for (Entry& entry : m_entries) {
      if (entry.object == nullptr) continue;
      if (!entry.invalid && !(entry.head != kNoHead && m_entries[entry.head].invalid)) continue;
      entry.invalid = true;
      entry.loaded = false;
      AcDbObject* object = nullptr;
      if (acdbOpenAcDbObject(object, entry.object->objectId(), AcDb::kForWrite, true) != Acad::eOk) continue;
      if (!object->isErased()) (void)object->erase(true);
      object->close();
    }
  }

  // One item of resolve_names: `leaveOut` when the reader has resolved it
  // for the entity (its layer and linetype), `waits` (kIfReady) when the
  // record it names is not in its table yet.
  DxfStatus resolve_item(const DxfItem& item, std::string_view type, bool isLayer, LoadMode mode,
                         ResolvedNames& out, bool& leaveOut, bool& waits) {
    const bool ifReady = mode == LoadMode::kIfReady;
    const char* name = item.rb.resval.rstring;
    AcDbObjectId unused;
    switch (named_record(item.rb.restype, out.entity, isLayer, type)) {
      case NamedRecord::kLayer:
        if (ifReady) {
          AcDbObject* layer = usable_layer(name);
          if (layer == nullptr) {
            waits = true;
            return DxfStatus::ok();
          }
          out.layer = layer->objectId();
        } else {
          DXF_TRY(layer_named(item, out.layer));
        }
        leaveOut = true;
        return DxfStatus::ok();
      case NamedRecord::kLinetype: {
        AcDbObjectId& linetype = out.entity ? out.linetype : unused;
        if (ifReady && (name == nullptr || !names_equal(name, "BYLAYER"))) {
          AcDbObject* record = usable(m_linetypeNames, name);
          if (record == nullptr) {
            waits = true;
            return DxfStatus::ok();
          }
          linetype = record->objectId();
        } else {
          DXF_TRY(linetype_named(item, linetype));
        }
        // A layer's linetype: the layer reads it.
        if (out.entity) {
          out.hasLinetype = true;
          leaveOut = true;
        }
        return DxfStatus::ok();
      }
      case NamedRecord::kTextStyle:
        if (ifReady) {
          waits = usable(m_styleNames, name) == nullptr;
          return DxfStatus::ok();
        }
        return record_named<AcDbTextStyleTableRecord>(item, m_styleNames, "STYLE", unused);
      case NamedRecord::kDimStyle:
        if (ifReady) {
          waits = usable(m_dimStyleNames, name) == nullptr;
          return DxfStatus::ok();
        }
        return record_named<AcDbDimStyleTableRecord>(item, m_dimStyleNames, "DIMSTYLE", unused);
      case NamedRecord::kBlock:
        // The class looks the block up itself.
        if (ifReady) waits = usable(m_blocksByName, name) == nullptr;
        return DxfStatus::ok();
      case NamedRecord::kNone:
        return DxfStatus::ok();
    }
    return DxfStatus::ok();
  }

  // `refused` (the object is left as it is) when the host refuses a value
  // of a well-formed entity, which is then left out of the drawing.
  DxfStatus load_open_object(const DxfRecord& record, const Entry& entry, AcDbObject& object,
                             UniqueResbuf& xdata, const ResolvedNames& names, bool& unsupported,
                             DxfStatus& refused) {
    if (entry.kind == EntryKind::kBlockBegin) return load_block_begin(record, object);
    if (entry.kind == EntryKind::kTable) return DxfStatus::ok();

    AcDbEntity* entity = names.entity ? static_cast<AcDbEntity*>(&object) : nullptr;
    const std::string_view type = record.type();
    AcDbObjectId owner = id_of(entry.owner);
    if (entry.kind == EntryKind::kObject) owner = names.objectOwner;
    // Only a 102 group can open the extension dictionary's list (and what
    // resolve_names left out never stands inside it).
    const AcDbObjectId dictionary = names.hasControlGroups ? extension_dictionary() : AcDbObjectId();
    quirk_rewrite_items(type, m_itemList);
    if (entity != nullptr && m_items->commonGroupsAfterClassMarker()) {
      quirk_move_common_groups_to_entity_level(m_itemList);
    }
    std::span<const DxfItem> items(m_itemList);

    DxfRecordFiler filer(m_db.get(), items, names.hasMarkers);
    const Acad::ErrorStatus es = object.dxfInFields(&filer);
    // A form of the class the stand-in does not read: kept out, as proxy
    // data is.
    if (es == Acad::eNotImplementedYet) {
      unsupported = true;
      return DxfStatus::ok();
    }
    if (es != Acad::eOk) {
      DxfStatus why = refused_by_class(record, filer, es);
      // Markers out of order are a broken structure, which refuses the file.
      if (entity != nullptr && es != Acad::eBadDxfSequence && es != Acad::eOutOfMemory) {
        refused = std::move(why);
        return DxfStatus::ok();
      }
      return why;
    }
    if (!names.standardStyle.isNull()) set_style(object, names.standardStyle);

    if (entity != nullptr) {
      if (!names.layer.isNull()) entity->standinSetLayerId(names.layer);
      if (names.hasLinetype) entity->standinSetLinetypeId(names.linetype);
    }
    if (!owner.isNull()) object.setOwnerId(owner);
    if (!dictionary.isNull()) object.setExtensionDictionary(dictionary);
    if (xdata != nullptr) DXF_TRY(attach_xdata(record, object, xdata.get()));
    return DxfStatus::ok();
  }

  DxfStatus refused_by_class(const DxfRecord& record, const DxfRecordFiler& filer, Acad::ErrorStatus es) {
    const std::string type(record.type());
    const DxfItem* item = filer.blamedItem();
    if (item == nullptr) {
      return DxfStatus::failurePlain(record.head.line, "the groups of " + type, "none");
    }
    if (es == Acad::eBadDxfSequence) {
      return DxfStatus::failurePlain(item->line, "the groups of " + type + " in the order of its classes",
                                     describe_group(item->rb.restype, item->raw));
    }
    // The class read every group and refused them together (counts that
    // disagree, a value missing).
    if (filer.refusedAfterTheLastGroup()) {
      return DxfStatus::failurePlain(record.head.line, "values " + type + " accepts together",
                                     "the groups of its record");
    }
    // The class refused its data as a whole (a value missing).
    if (item->rb.restype == 100) {
      return DxfStatus::failurePlain(item->line, "the data " + type + " needs after its subclass marker",
                                     describe_group(item->rb.restype, item->raw));
    }
    return DxfStatus::failure(item->line,
                              "a value " + type + " accepts for group " + std::to_string(item->rb.restype),
                              item->raw);
  }

  // The owner an object of the OBJECTS section names (330 before its first
  // subclass marker).
  AcDbObjectId object_level_owner() const {
    for (const DxfItem& item : m_itemList) {
      if (item.rb.restype == 100) break;
      if (item.rb.restype == 330) {
        AcDbObjectId id;
        id.setFromOldId(item.rb.resval.rlname[0]);
        return id;
      }
    }
    return AcDbObjectId();
  }

  // 102 {ACAD_XDICTIONARY / 360 handle / 102 }.
  AcDbObjectId extension_dictionary() const {
    bool inside = false;
    for (const DxfItem& item : m_itemList) {
      if (item.rb.restype == 102) {
        inside = item.rb.resval.rstring != nullptr &&
                 std::string_view(item.rb.resval.rstring) == "{ACAD_XDICTIONARY";
        continue;
      }
      if (inside && item.rb.restype == 360) {
        AcDbObjectId id;
        id.setFromOldId(item.rb.resval.rlname[0]);
        return id;
      }
    }
    return AcDbObjectId();
  }

  // -- Layers, linetypes and applications by name, made when missing.

  template <class Record>
  DxfStatus record_named(const DxfItem& item, NameMap& names, std::string_view tableName,
                         AcDbObjectId& id) {
    const char* name = item.rb.resval.rstring;
    if (name == nullptr || *name == '\0') {
      return DxfStatus::failure(item.line, "a name for group " + std::to_string(item.rb.restype), item.raw);
    }
    m_nameKey.assign(name);
    auto found = names.find(m_nameKey);
    if (found != names.end()) {
      id = found->second->objectId();
      return DxfStatus::ok();
    }
    // A name the tables do not have, as minimal files of converters give:
    // the host makes the record.
    auto record = std::make_unique<Record>();
    if (record->setName(name) != Acad::eOk) {
      return DxfStatus::failure(item.line, "a name the table accepts for group " + std::to_string(item.rb.restype),
                                item.raw);
    }
    Record* made = record.get();
    DXF_TRY(add_new_object(std::move(record)));
    bind_table_record(made, m_tables[tableName]);
    id = made->objectId();
    names.emplace(m_nameKey, made);
    return DxfStatus::ok();
  }

  DxfStatus layer_named(const DxfItem& item, AcDbObjectId& id) {
    return record_named<AcDbLayerTableRecord>(item, m_layerNames, "LAYER", id);
  }

  DxfStatus linetype_named(const DxfItem& item, AcDbObjectId& id) {
    // "ByLayer" is the linetype an entity has while none is set.
    if (item.rb.resval.rstring != nullptr && names_equal(item.rb.resval.rstring, "BYLAYER")) {
      id = AcDbObjectId();
      return DxfStatus::ok();
    }
    return record_named<AcDbLinetypeTableRecord>(item, m_linetypeNames, "LTYPE", id);
  }

  DxfStatus attach_xdata(const DxfRecord& record, AcDbObject& object, const resbuf* xdata) {
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
      if (rb->restype != 1001) continue;
      DxfItem item{};
      item.rb = *rb;
      item.line = record.head.line;
      item.raw = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
      // Applications the APPID table lacks are registered, so that no
      // extended data is lost.
      AcDbObjectId unused;
      DXF_TRY(record_named<AcDbRegAppTableRecord>(item, m_appNames, "APPID", unused));
    }
    const Acad::ErrorStatus es = object.setXData(xdata);
    if (es != Acad::eOk) {
      return DxfStatus::failurePlain(record.head.line, "extended data the object accepts",
                                     "status " + std::to_string(es));
    }
    return DxfStatus::ok();
  }

  // BLOCK: its base point, flags, external-reference path and description
  // belong to the block record.
  DxfStatus load_block_begin(const DxfRecord& record, AcDbObject& object) {
    auto* block = AcDbBlockTableRecord::cast(&object);
    if (block == nullptr) return DxfStatus::ok();
    const char* path = nullptr;
    for (const DxfItem& item : m_itemList) {
      switch (item.rb.restype) {
        case 10:
          block->setOrigin(AcGePoint3d(item.rb.resval.rpoint[0], item.rb.resval.rpoint[1],
                                       item.rb.resval.rpoint[2]));
          break;
        case 70:
          // 1 anonymous, 2 attribute definitions, 4 external reference, 8
          // overlay belong to the block; 16, 32, 64 to the record.
          block->standinSetBlockFlags(static_cast<Adesk::Int16>(item.rb.resval.rint & 0x0F));
          block->standinSetFlags(static_cast<Adesk::Int16>(block->standinFlags() | (item.rb.resval.rint & 0x70)));
          break;
        case 1:
          path = item.rb.resval.rstring;
          break;
        case 4:
          block->setComments(item.rb.resval.rstring);
          break;
        default:
          break;
      }
    }
    if (path != nullptr && *path != '\0') {
      const Adesk::Int16 flags = block->standinBlockFlags();
      if (block->setPathName(path) != Acad::eOk) {
        return DxfStatus::failurePlain(record.head.line, "an external-reference path", quote_found(path));
      }
      block->standinSetBlockFlags(static_cast<Adesk::Int16>(flags | 4));
    }
    return DxfStatus::ok();
  }

  // ---- At the end.

  DxfStatus finish() {
    m_db->standinEnsureDefaults();
    set_current(m_header.clayer, m_layerNames, &AcDbDatabase::setClayer);
    set_current(m_header.celtype, m_linetypeNames, &AcDbDatabase::setCeltype);
    set_current(m_header.textstyle, m_styleNames, &AcDbDatabase::setTextstyle);
    set_current(m_header.dimstyle, m_dimStyleNames, &AcDbDatabase::setDimstyle);
    return DxfStatus::ok();
  }

  void set_current(std::string_view raw, const NameMap& names,
                   Acad::ErrorStatus (AcDbDatabase::*setter)(AcDbObjectId)) {
    if (raw.empty()) return;
    auto found = names.find(decoded(raw));
    if (found != names.end()) (void)(m_db.get()->*setter)(found->second->objectId());
  }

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
  enum class Section : std::uint8_t { kTables, kBlocks, kEntities, kObjects };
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
  // The owner text layout_of found a block for last (a view into the
  // file), and the block: runs of entities name the same owner, and a
  // block, once known, keeps its handle.
  struct OwnerText {
    std::string_view text;
    AcDbObject* block = nullptr;
  };
  OwnerText m_layoutByText;
  // The records of each table by name (the block table's are
  // m_blocksByName).
  std::unordered_map<std::string_view, NameMap> m_namesByTable;
  // The ones every record may ask (the map's nodes stay where they are).
  NameMap& m_layerNames;
  struct LayerMemo {
    const char* name = nullptr;
    AcDbObject* layer = nullptr;
  };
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
  struct StandardStyle {
    enum State : std::uint8_t { kUnknown, kFound, kMissing } state = kUnknown;
    AcDbObject* record = nullptr;
  };
  StandardStyle m_standardStyles[2];
  std::vector<std::size_t> m_styleAfterThePass;

  // Scratch, reused from record to record.
  DxfRecord m_record;
  std::vector<DxfItem> m_itemList;
  std::string m_nameKey;
  std::uint64_t m_lastResolvedHandle = 0;
  AcDbObjectId m_lastResolvedId;
};

}  // namespace

unsigned host_ansi_code_page() { return GetACP(); }

DrawingReadResult read_drawing(std::string_view bytes, const DxfReadOptions& options,
                               std::unique_ptr<AcDbDatabase>& db, DxfFileInfo& info) {
  if (!is_binary_dxf(bytes)) {
    DrawingReader reader(bytes, options, info);
    return reader.run(db);
  }
  // Binary DXF is read in its ASCII form. Where the conversion stopped, the
  // text ends: a failure from there on is the conversion's.
  info.binary = true;
  std::string text;
  const DxfStatus converted = binary_dxf_as_text(bytes, text);
  std::unique_ptr<AcDbDatabase> fresh;
  DrawingReader reader(text, options, info);
  DrawingReadResult result = reader.run(fresh);
  if (!converted.isOk() && (result.status == Acad::eOk || result.failure.line >= converted.failureInfo().line)) {
    result.status = Acad::eBadDxfSequence;
    result.failure = converted.failureInfo();
    return result;
  }
  if (result.status == Acad::eOk) db = std::move(fresh);
  return result;
}

}  // namespace standin::internal
