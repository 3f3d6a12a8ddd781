// AcDbMlineStyle: a multiline style, kept in the named-object dictionary's
// "ACAD_MLINESTYLE": its name, description and the offsets of its elements.
#pragma once

#include <string>
#include <vector>

#include "cad/db/objects/object.h"

class AcDbMlineStyle : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMlineStyle);
  AcDbMlineStyle();
  ~AcDbMlineStyle() override;

  const ACHAR* name() const { return m_name.c_str(); }
  // Failure: eInvalidInput for a null or empty name, eNotOpenForWrite.
  Acad::ErrorStatus setName(const ACHAR* name);
  const ACHAR* description() const { return m_description.c_str(); }
  int numElements() const { return static_cast<int>(m_offsets.size()); }
  // The offset of element index from the multiline's axis; 0 for an index
  // outside the style.
  double elementOffset(int index) const;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Reads what it knows and passes the rest by: a style's values never
  // refuse a drawing.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string m_name;
  std::string m_description;
  Adesk::Int16 m_flags = 0;
  std::vector<double> m_offsets;
};
