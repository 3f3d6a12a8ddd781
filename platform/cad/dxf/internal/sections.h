// The second stage of the reader: groups into sections (HEADER, CLASSES,
// TABLES, BLOCKS, ENTITIES, OBJECTS and any other) and each section into
// records, a record being one 0 group (the object's type) with the groups
// after it, or in the HEADER one 9 group (the variable) with its values.
//
//   DxfSectionReader reader(bytes);
//   std::string_view name;
//   DxfRecord record;
//   for (;;) {
//     DXF_TRY(reader.nextSection(name));
//     if (name.empty()) break;                       // 0 EOF
//     for (bool end = false;;) {
//       DXF_TRY(reader.nextRecord(record, end));
//       if (end) break;                              // 0 ENDSEC
//       ... record.type(), record.groups ...
//     }
//   }
#pragma once

#include <string_view>
#include <vector>

#include "cad/dxf/internal/group_value.h"
#include "cad/dxf/internal/read_status.h"
#include "cad/dxf/internal/tokenizer.h"

namespace standin::internal {

struct DxfRecord {
  // The 0 group (or the 9 group of a header variable).
  DxfGroup head;
  // The groups after the head, up to the next record; 999 comments are
  // left out. Views into the file's bytes.
  std::vector<DxfGroup> groups;

  // The head's value without blanks around it ("LINE", "$ACADVER").
  std::string_view type() const { return trim_blanks(head.value); }
};

class DxfSectionReader {
 public:
  // `bytes` must outlive the reader and every record it gives.
  explicit DxfSectionReader(std::string_view bytes);

  // Moves to the next section and gives its name, or an empty name at
  // "0 EOF" (what follows EOF is not read). Failure: anything but
  // "0 SECTION" + "2 name" or "0 EOF" where a section must start, and the
  // end of the bytes before EOF (a truncated file).
  DxfStatus nextSection(std::string_view& name);

  // The next record of the current (non-HEADER) section; `endOfSection`
  // is set at its ENDSEC. Failure: a section that does not start with a 0
  // group, a SECTION or EOF before ENDSEC, the end of the bytes.
  DxfStatus nextRecord(DxfRecord& record, bool& endOfSection);

  // The next variable of the HEADER section as a record headed by its 9
  // group. A stray ENDSEC inside the header is skipped (a producer quirk).
  DxfStatus nextHeaderVariable(DxfRecord& record, bool& endOfSection);

  // Reads up to and including the current section's ENDSEC (a stray one
  // in the HEADER included, as nextHeaderVariable does).
  DxfStatus skipSection();

  // Bytes read so far (for progress and the benchmark).
  std::size_t offset() const { return m_tokens.offset(); }

 private:
  DxfStatus advance();
  DxfStatus collect_until(DxfRecord& record, int stopCode1, int stopCode2);
  DxfStatus truncated(std::string expected) const;

  DxfTokenizer m_tokens;
  // The next group, not yet consumed.
  DxfGroup m_next;
  bool m_started = false;
};

}  // namespace standin::internal
