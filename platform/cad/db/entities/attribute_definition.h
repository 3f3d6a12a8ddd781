// AcDbAttributeDefinition: the template of an attribute in a block
// definition: tag, prompt, default value (the text string) and flags. Its
// strings are kept inside the object; the caller does not free them.
#pragma once

#include "cad/db/entities/text.h"

class AcDbAttributeDefinition : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);
  AcDbAttributeDefinition();
  AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                          const ACHAR* prompt, AcDbObjectId style = AcDbObjectId::kNull);
  ~AcDbAttributeDefinition() override;

  const ACHAR* prompt() const { return m_prompt.c_str(); }
  Acad::ErrorStatus setPrompt(const ACHAR* prompt);
  const ACHAR* tag() const { return m_tag.c_str(); }
  // Failure: eInvalidInput for a null or empty tag or one with a space.
  Acad::ErrorStatus setTag(const ACHAR* tag);
  // DXF 70: 1 invisible, 2 constant, 4 verify, 8 preset.
  bool isInvisible() const { return (m_flags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool value);
  bool isConstant() const { return (m_flags & 2) != 0; }
  Acad::ErrorStatus setConstant(bool value);
  bool isVerifiable() const { return (m_flags & 4) != 0; }
  Acad::ErrorStatus setVerifiable(bool value);
  bool isPreset() const { return (m_flags & 8) != 0; }
  Acad::ErrorStatus setPreset(bool value);
  Adesk::UInt16 fieldLength() const { return m_fieldLength; }
  Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);

  // A definition shows its tag (a reference shows the attributes made
  // from it instead, or, for a constant one, the text: AcDbText's outline).
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string m_prompt;
  std::string m_tag;
  Adesk::Int16 m_flags = 0;
  Adesk::UInt16 m_fieldLength = 0;
};
