// Sections and records of a DXF file, read with one group of look-ahead.
#include "cad/dxf/internal/sections.h"

#include "cad/dxf/internal/group_value.h"
#include "cad/dxf/internal/producer_quirks.h"

namespace standin::internal {

namespace {
// Walks a drawing's groups section by section and record by record, with one group held back in
// m_next. A reading call looks at that group first, decides from it what comes, and leaves the
// next unread group there for the call after it. So nextSection comes first, then nextRecord,
// nextHeaderVariable or skipSection until the section's ENDSEC is consumed, then nextSection
// again. Names and values are views into the file's bytes, so they survive m_next being
// overwritten.
constexpr int kCommentCode = 999;

std::string describe(const DxfGroup& group) {
  return std::to_string(group.code) + " " + quote_found(group.value);
}
}  // namespace

DxfSectionReader::DxfSectionReader(std::string_view bytes)
    : m_tokens(quirk_skip_byte_order_mark(bytes)) {}

DxfStatus DxfSectionReader::advance() {
  do {
    // tryNext takes the groups the tokenizer can decide alone; next runs only when it declines,
    // and carries the status of a failure.
    if (!m_tokens.tryNext(m_next)) DXF_TRY(m_tokens.next(m_next));
  } while (m_next.code == kCommentCode);
  return DxfStatus::ok();
}

DxfStatus DxfSectionReader::truncated(std::string expected) const {
  return DxfStatus::failurePlain(m_next.line, std::move(expected), "the end of the file");
}

DxfStatus DxfSectionReader::nextSection(std::string_view& name) {
  // The first call has no group in m_next yet; a later one finds there the group after the last
  // ENDSEC.
  if (!m_started) {
    m_started = true;
    DXF_TRY(advance());
  }
  if (m_next.code == kDxfEndOfInput) return truncated("0 SECTION or 0 EOF");
  const std::string_view type = trim_blanks(m_next.value);
  if (m_next.code == 0 && type == "EOF") {
    // m_next stays on EOF, so another call gives the empty name again.
    name = {};
    return DxfStatus::ok();
  }
  if (m_next.code != 0 || type != "SECTION") {
    return DxfStatus::failurePlain(m_next.line, "0 SECTION or 0 EOF", describe(m_next));
  }
  DXF_TRY(advance());
  if (m_next.code == kDxfEndOfInput) return truncated("2 and the name of the section");
  // An empty name has to fail here, because callers take an empty name to mean EOF.
  if (m_next.code != 2 || trim_blanks(m_next.value).empty()) {
    return DxfStatus::failurePlain(m_next.line, "2 and the name of the section", describe(m_next));
  }
  name = trim_blanks(m_next.value);
  return advance();
}

DxfStatus DxfSectionReader::collect_until(DxfRecord& record, int stopCode1, int stopCode2) {
  record.groups.clear();
  for (;;) {
    // A run of groups at a time; the status path only where the tokenizer
    // cannot decide alone.
    if (m_tokens.tryCollect(record.groups, stopCode1, stopCode2, m_next)) return DxfStatus::ok();
    DXF_TRY(m_tokens.next(m_next));
    if (m_next.code == kCommentCode) continue;
    // The stop group stays in m_next, where the next call reads it as a head or as ENDSEC.
    if (m_next.code == stopCode1 || m_next.code == stopCode2) return DxfStatus::ok();
    if (m_next.code == kDxfEndOfInput) return truncated("0 ENDSEC");
    record.groups.push_back(m_next);
  }
}

DxfStatus DxfSectionReader::nextRecord(DxfRecord& record, bool& endOfSection) {
  endOfSection = false;
  if (m_next.code == kDxfEndOfInput) return truncated("0 ENDSEC");
  if (m_next.code != 0) {
    return DxfStatus::failurePlain(m_next.line, "a 0 group starting an object", describe(m_next));
  }
  const std::string_view type = trim_blanks(m_next.value);
  if (type == "ENDSEC") {
    endOfSection = true;
    return advance();
  }
  if (type == "SECTION" || type == "EOF") {
    return DxfStatus::failurePlain(m_next.line, "0 ENDSEC", describe(m_next));
  }
  // The head must be copied before collect_until overwrites m_next.
  record.head = m_next;
  return collect_until(record, 0, 0);
}

DxfStatus DxfSectionReader::nextHeaderVariable(DxfRecord& record, bool& endOfSection) {
  endOfSection = false;
  for (;;) {
    if (m_next.code == kDxfEndOfInput) return truncated("0 ENDSEC");
    if (m_next.code == 0 && trim_blanks(m_next.value) == "ENDSEC") {
      DXF_TRY(advance());
      if (quirk_is_stray_header_endsec(m_next.code)) continue;
      endOfSection = true;
      return DxfStatus::ok();
    }
    if (m_next.code != 9) {
      return DxfStatus::failurePlain(m_next.line, "9 and the name of a header variable",
                                     describe(m_next));
    }
    record.head = m_next;
    // Stopping at 9 or 0 keeps a variable of several groups, such as a point's 10, 20 and 30, in
    // one record.
    return collect_until(record, 9, 0);
  }
}

DxfStatus DxfSectionReader::skipSection() {
  for (;;) {
    if (m_next.code == kDxfEndOfInput) return truncated("0 ENDSEC");
    // Only a 0 group can end the section; the same word under another code is plain data.
    if (m_next.code == 0) {
      const std::string_view type = trim_blanks(m_next.value);
      if (type == "ENDSEC") {
        DXF_TRY(advance());
        // The group after ENDSEC is already in m_next, so the loop must examine it before reading
        // on.
        if (quirk_is_stray_header_endsec(m_next.code)) continue;
        return DxfStatus::ok();
      }
      if (type == "SECTION" || type == "EOF") {
        return DxfStatus::failurePlain(m_next.line, "0 ENDSEC", describe(m_next));
      }
    }
    DXF_TRY(advance());
  }
}

}  // namespace standin::internal
