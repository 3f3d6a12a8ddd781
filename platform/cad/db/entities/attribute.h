// AcDbAttribute: an attribute of a block reference, owned by the reference:
// tag, value (the text string) and flags. Its strings are kept inside the
// object; the caller does not free them.
#pragma once

#include "cad/db/entities/text.h"

class AcDbAttributeDefinition;

class AcDbAttribute : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttribute);
  AcDbAttribute();
  AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                AcDbObjectId style = AcDbObjectId::kNull);
  ~AcDbAttribute() override;

  const ACHAR* tag() const { return m_tag.c_str(); }
  // Failure: eInvalidInput for a null or empty tag or one with a space.
  Acad::ErrorStatus setTag(const ACHAR* tag);
  bool isInvisible() const { return (m_flags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool value);
  bool isConstant() const { return (m_flags & 2) != 0; }
  bool isVerifiable() const { return (m_flags & 4) != 0; }
  bool isPreset() const { return (m_flags & 8) != 0; }
  // The flags of a definition are copied with setAttributeFromBlock; these
  // set them one by one (the host keeps them from the definition).
  Acad::ErrorStatus setConstant(bool value);
  Acad::ErrorStatus setVerifiable(bool value);
  Acad::ErrorStatus setPreset(bool value);
  Adesk::UInt16 fieldLength() const { return m_fieldLength; }
  Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);
  // Copies tag, flags, default value and text properties from the
  // definition, placed by the reference's blockTransform.
  Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* definition,
                                          const AcGeMatrix3d& blockTransform);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string m_tag;
  Adesk::Int16 m_flags = 0;
  Adesk::UInt16 m_fieldLength = 0;
};
