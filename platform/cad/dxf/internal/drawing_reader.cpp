// The reader's driver: sections in file order, each through its stage.
#include "cad/dxf/internal/drawing_reader.h"

#include "cad/db/database.h"
#include "cad/dxf/internal/dxf_version.h"
#include "cad/dxf/internal/header_loader.h"
#include "cad/dxf/internal/producer_quirks.h"
#include "cad/dxf/internal/sections.h"
#include "cad/dxf/internal/text_encoding.h"

namespace standin::internal {

namespace {

constexpr std::string_view kBinaryDxfSentinel = "AutoCAD Binary DXF";

class DrawingReader {
 public:
  DrawingReader(std::string_view bytes, const DxfReadOptions& options, DxfFileInfo& info)
      : m_bytes(bytes), m_sections(bytes), m_options(options), m_info(info) {}

  DrawingReadResult run(std::unique_ptr<AcDbDatabase>& db) {
    DrawingReadResult result;
    if (m_bytes.substr(0, kBinaryDxfSentinel.size()) == kBinaryDxfSentinel) {
      result.status = Acad::eInvalidDwgVersion;
      result.failure = {1, "an ASCII DXF file", "a binary DXF file"};
      return result;
    }
    m_db = std::make_unique<AcDbDatabase>();
    DxfStatus status = read_sections();
    if (!status.isOk()) {
      result.status = m_status;
      result.failure = status.failureInfo();
      return result;
    }
    db = std::move(m_db);
    return result;
  }

 private:
  DxfStatus read_sections() {
    bool sawHeader = false;
    for (;;) {
      std::string_view name;
      DXF_TRY(m_sections.nextSection(name));
      if (name.empty()) break;
      if (name == "HEADER" && !sawHeader) {
        sawHeader = true;
        DXF_TRY(read_header());
        continue;
      }
      DXF_TRY(prepare_after_header());
      DXF_TRY(m_sections.skipSection());
    }
    return prepare_after_header();
  }

  DxfStatus read_header() {
    DxfRecord record;
    for (bool end = false;;) {
      DXF_TRY(m_sections.nextHeaderVariable(record, end));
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
    m_info.sourceCodePage = source;
    m_info.targetCodePage = target;
    m_info.pickstyle = m_header.pickstyle ? *m_header.pickstyle : -1;
    return DxfStatus::ok();
  }

  std::string_view m_bytes;
  DxfSectionReader m_sections;
  const DxfReadOptions& m_options;
  DxfFileInfo& m_info;
  std::unique_ptr<AcDbDatabase> m_db;
  HeaderValues m_header;
  std::uint32_t m_acadverLine = 0;
  DxfVersion m_version = DxfVersion::kR12;
  std::unique_ptr<DxfTextDecoder> m_decoder;
  // The status a failure reports; malformed input unless a stage says
  // otherwise.
  Acad::ErrorStatus m_status = Acad::eBadDxfSequence;
};

}  // namespace

unsigned host_ansi_code_page() {
  // FIXME: the host's ANSI code page follows its UI language (1252 for
  // 1033, 936 for 2052); until the stand-in Win32 offers GetACP the reader
  // assumes 1252.
  return 1252;
}

DrawingReadResult read_drawing(std::string_view bytes, const DxfReadOptions& options,
                               std::unique_ptr<AcDbDatabase>& db, DxfFileInfo& info) {
  DrawingReader reader(bytes, options, info);
  return reader.run(db);
}

}  // namespace standin::internal
