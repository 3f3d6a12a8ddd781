// AcDbPlotSettings.
#include "cad/db/objects/plot_settings.h"

#include "cad/db/dxf_filer.h"

// Keeps the plot settings of a page setup or layout and moves them through DXF with a single field
// table. Enumerated values and flags are stored as the raw 16-bit numbers and interpreted only
// when a getter asks, so an unknown value read from a file is written back unchanged. AcDbLayout
// builds on this class: its DXF methods call these first, then handle their own level.
ACRX_DXF_DEFINE_MEMBERS(AcDbPlotSettings, AcDbObject, "PLOTSETTINGS", "")

namespace {
constexpr Adesk::Int16 kModelTypeFlag = 1024;

// Relies on the enumeration starting at 0 and having no gaps up to last. For plotRotation, last is
// 3: a stored 3 gives k270degrees, while 4 or -1 gives k0degrees.
template <class E>
E in_range(Adesk::Int16 value, E last) {
  return value >= 0 && value <= static_cast<Adesk::Int16>(last) ? static_cast<E>(value) : static_cast<E>(0);
}
}  // namespace

// Declared at global scope, not in the unnamed namespace above, because the class's friend
// declaration names the global struct; the table needs that access to reach private members.
struct PlotSettingsFields {
  using T = AcDbPlotSettings;
  // In the order the host writes them.
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::string<&T::m_plotSettingsName>(1),
      standin::dxf::string<&T::m_plotCfgName>(2),
      standin::dxf::string<&T::m_canonicalMediaName>(4),
      standin::dxf::string<&T::m_plotViewName>(6),
      standin::dxf::real<&T::m_marginLeft>(40),
      standin::dxf::real<&T::m_marginBottom>(41),
      standin::dxf::real<&T::m_marginRight>(42),
      standin::dxf::real<&T::m_marginTop>(43),
      standin::dxf::real<&T::m_paperWidth>(44),
      standin::dxf::real<&T::m_paperHeight>(45),
      standin::dxf::real<&T::m_originX>(46),
      standin::dxf::real<&T::m_originY>(47),
      standin::dxf::real<&T::m_scaleNumerator>(142),
      standin::dxf::real<&T::m_scaleDenominator>(143),
      standin::dxf::int16<&T::m_plotLayoutFlags>(70),
      standin::dxf::int16<&T::m_paperUnits>(72),
      standin::dxf::int16<&T::m_rotation>(73),
      standin::dxf::int16<&T::m_plotType>(74),
      standin::dxf::string<&T::m_currentStyleSheet>(7),
  };
};

AcDbPlotSettings::AcDbPlotSettings() = default;
AcDbPlotSettings::~AcDbPlotSettings() = default;

Acad::ErrorStatus AcDbPlotSettings::getPlotSettingsName(const ACHAR*& plotSettingsName) const {
  plotSettingsName = m_plotSettingsName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettings::setPlotSettingsName(const ACHAR* plotSettingsName) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // An empty name is accepted here, unlike in AcDbLayout::setLayoutName; only a null pointer is
  // refused.
  if (plotSettingsName == nullptr) return Acad::eInvalidInput;
  m_plotSettingsName = plotSettingsName;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettings::getPlotCfgName(const ACHAR*& plotCfgName) const {
  plotCfgName = m_plotCfgName.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getCanonicalMediaName(const ACHAR*& mediaName) const {
  mediaName = m_canonicalMediaName.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getPlotViewName(const ACHAR*& viewName) const {
  viewName = m_plotViewName.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getCurrentStyleSheet(const ACHAR*& styleSheetName) const {
  styleSheetName = m_currentStyleSheet.c_str();
  return Acad::eOk;
}

// The four margins come out as stored in groups 40 to 43. Despite its name, printXmax is the right
// margin itself, not a position computed from the paper width.
void AcDbPlotSettings::getPlotPaperMargins(double& printXmin, double& printYmin, double& printXmax,
                                           double& printYmax) const {
  printXmin = m_marginLeft;
  printYmin = m_marginBottom;
  printXmax = m_marginRight;
  printYmax = m_marginTop;
}
void AcDbPlotSettings::getPlotPaperSize(double& paperWidth, double& paperHeight) const {
  paperWidth = m_paperWidth;
  paperHeight = m_paperHeight;
}
void AcDbPlotSettings::getPlotOrigin(double& x, double& y) const {
  x = m_originX;
  y = m_originY;
}
// The two parts are returned without dividing, so 1 and 50 stay 1 and 50. A file's values are not
// checked here, so a caller should test the denominator before dividing.
void AcDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const {
  numerator = m_scaleNumerator;
  denominator = m_scaleDenominator;
}

AcDbPlotSettings::PlotPaperUnits AcDbPlotSettings::plotPaperUnits() const { return in_range(m_paperUnits, kPixels); }
AcDbPlotSettings::PlotRotation AcDbPlotSettings::plotRotation() const { return in_range(m_rotation, k270degrees); }
AcDbPlotSettings::PlotType AcDbPlotSettings::plotType() const { return in_range(m_plotType, kLayout); }
// Tests one bit, so other flags do not matter: 1025 is a model type, 1 is not.
bool AcDbPlotSettings::modelType() const { return (m_plotLayoutFlags & kModelTypeFlag) != 0; }

Acad::ErrorStatus AcDbPlotSettings::dxfOutFields(AcDbDxfFiler* filer) const {
  // The base level must come first, as it writes the handle and owner ahead of the first subclass
  // marker.
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbPlotSettings");
  standin::dxfOutTable(*this, *filer, PlotSettingsFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettings::dxfInFields(AcDbDxfFiler* filer) {
  AcDbObject::dxfInFields(filer);
  // A missing level is no error: AcDbLayout::dxfInFields goes on to look for its own marker.
  if (!filer->atSubclassData("AcDbPlotSettings")) return Acad::eOk;
  resbuf rb;
  // Runs until the filer reports no more groups for this level. The status from the table is
  // dropped on purpose, so a bad value does not fail the read, whereas the layout level returns
  // such an error.
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    (void)standin::dxfInTable(*this, rb, PlotSettingsFields::kFields, es);
  }
  return Acad::eOk;
}
