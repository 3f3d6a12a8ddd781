// The index pass: every record gets the empty object of its class, added
// under the record's handle, and its place in the structure.
#include "cad/dxf/internal/drawing_reader.h"

#include <string>

#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/symbol_table.h"
#include "cad/dxf/internal/group_value.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"

namespace standin::internal {

namespace {

// R12 names its layout blocks "$MODEL_SPACE" and "$PAPER_SPACE"; later
// files "*Model_Space" and "*Paper_Space" (written in any case).
std::string layout_block_name(std::string name) {
  if (names_equal(name, "$MODEL_SPACE") || names_equal(name, ACDB_MODEL_SPACE)) return ACDB_MODEL_SPACE;
  if (names_equal(name, "$PAPER_SPACE") || names_equal(name, ACDB_PAPER_SPACE)) return ACDB_PAPER_SPACE;
  return name;
}

}  // namespace

DxfStatus DrawingReader::index_section(DxfSectionReader& sections) {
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

DxfStatus DrawingReader::index_record(const DxfRecord& record) {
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
DxfStatus DrawingReader::record_handle(const DxfRecord& record, std::uint64_t& handle, std::uint32_t& line) {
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
DxfStatus DrawingReader::adopt(AcDbObject* object, const DxfRecord&) {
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
AcDbObject* DrawingReader::block_of_handle(std::uint64_t handle) const {
  auto found = m_blocksByHandle.find(handle);
  return found != m_blocksByHandle.end() ? found->second : nullptr;
}

AcDbObjectId DrawingReader::idOfHandle(std::uint64_t handle) {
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

// -- TABLES.

DxfStatus DrawingReader::index_table_record(const DxfRecord& record) {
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

DxfStatus DrawingReader::index_block(const DxfRecord& record) {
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

DxfStatus DrawingReader::new_block_record(const std::string& name, AcDbObject*& block) {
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
DxfStatus DrawingReader::ensure_table(std::string_view tableName) {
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

// An INSERT whose 66 does not announce attributes ends at the next
// record that is not one.
void DrawingReader::end_reference_without_attributes() {
  if (m_complex.kind == ComplexKind::kInsert && !m_complex.attributesFollow) m_complex = Complex{};
}

DxfStatus DrawingReader::unclosed_sequence(const DxfRecord& record) {
  return DxfStatus::failure(record.head.line,
                            m_complex.kind == ComplexKind::kPolyline ? "0 VERTEX or 0 SEQEND"
                                                                      : "0 ATTRIB or 0 SEQEND",
                            record.type());
}

// The block record an entity of the ENTITIES section belongs to: the one
// its owner group names, else model space or (67 = 1) paper space.
DxfStatus DrawingReader::layout_of(const DxfRecord& record, AcDbObject*& block) {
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
const DxfClassLoader* DrawingReader::loader_of(std::string_view type) {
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
AcDbObject* DrawingReader::make_custom(std::string_view type, bool entity) {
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

void DrawingReader::build_class_index() {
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

DxfStatus DrawingReader::index_entity(const DxfRecord& record, AcDbObject* block) {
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
      m_entries.push_back({object, m_complex.object,
                           role == DxfRecordRole::kVertex ? EntryKind::kVertex : EntryKind::kAttribute, false, false,
                           loader->styleGroup, m_complex.entry});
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
  m_entries.push_back({object, block, EntryKind::kEntity, false, false,
                       loader != nullptr ? loader->styleGroup : DxfStyleGroup::kNone});
  return DxfStatus::ok();
}

// -- OBJECTS.

DxfStatus DrawingReader::index_object(const DxfRecord& record) {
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

}  // namespace standin::internal
