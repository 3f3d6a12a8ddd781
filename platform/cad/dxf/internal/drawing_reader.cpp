// The reader's driver: the pass over the sections, what follows it and the
// end of a read, and the entry for ASCII and binary files.
#include "cad/dxf/internal/drawing_reader.h"

#include <string>

#include "cad/db/database.h"
#include "cad/dxf/internal/binary_dxf.h"
#include "cad/dxf/internal/producer_quirks.h"
#include "win32/codepage.h"

namespace standin::internal {

DrawingReadResult DrawingReader::run(std::unique_ptr<AcDbDatabase>& db) {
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

DxfStatus DrawingReader::read_sections() {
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

bool DrawingReader::is_object_section(std::string_view name) {
  return name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
}

DxfStatus DrawingReader::read_header(DxfSectionReader& sections) {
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
DxfStatus DrawingReader::prepare_after_header() {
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

DxfStatus DrawingReader::read_classes(DxfSectionReader& sections) {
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

std::string DrawingReader::decoded(std::string_view raw) {
  std::string scratch;
  return std::string(m_decoder->decode(raw, scratch));
}

// The end of the tables: the database learns the tables and records the
// file has given, and the table records load.
DxfStatus DrawingReader::make_tables_ready() {
  m_tablesReady = true;
  set_table_ids();
  bind_table_records();
  return load_deferred(LoadMode::kIfReady);
}

// After the pass: objects without handles get theirs, the tables a file
// lacks are made, the records that waited load, and the structure is bound.
DxfStatus DrawingReader::after_the_pass() {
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

DxfStatus DrawingReader::finish() {
  m_db->standinEnsureDefaults();
  set_current(m_header.clayer, m_layerNames, &AcDbDatabase::setClayer);
  set_current(m_header.celtype, m_linetypeNames, &AcDbDatabase::setCeltype);
  set_current(m_header.textstyle, m_styleNames, &AcDbDatabase::setTextstyle);
  set_current(m_header.dimstyle, m_dimStyleNames, &AcDbDatabase::setDimstyle);
  return DxfStatus::ok();
}

void DrawingReader::set_current(std::string_view raw, const NameMap& names,
                                Acad::ErrorStatus (AcDbDatabase::*setter)(AcDbObjectId)) {
  if (raw.empty()) return;
  auto found = names.find(decoded(raw));
  if (found != names.end()) (void)(m_db.get()->*setter)(found->second->objectId());
}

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
