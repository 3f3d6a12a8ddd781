// AcDbPlotSettings: how a layout or a named page setup plots (device,
// paper, area, scale). The stand-in keeps the settings a caller reads and
// reads past the rest; it does not plot.
#pragma once

#include <string>

#include "cad/db/objects/object.h"

class AcDbPlotSettings : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPlotSettings);
  enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
  enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
  enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };

  AcDbPlotSettings();
  ~AcDbPlotSettings() override;

  // The strings stay owned by the object and live until it changes. Always
  // eOk.
  Acad::ErrorStatus getPlotSettingsName(const ACHAR*& plotSettingsName) const;
  // Failure: eInvalidInput for nullptr, eNotOpenForWrite.
  Acad::ErrorStatus setPlotSettingsName(const ACHAR* plotSettingsName);
  Acad::ErrorStatus getPlotCfgName(const ACHAR*& plotCfgName) const;
  Acad::ErrorStatus getCanonicalMediaName(const ACHAR*& mediaName) const;
  Acad::ErrorStatus getPlotViewName(const ACHAR*& viewName) const;
  Acad::ErrorStatus getCurrentStyleSheet(const ACHAR*& styleSheetName) const;

  // Paper values in millimetres.
  void getPlotPaperMargins(double& printXmin, double& printYmin, double& printXmax, double& printYmax) const;
  void getPlotPaperSize(double& paperWidth, double& paperHeight) const;
  void getPlotOrigin(double& x, double& y) const;
  void getCustomPrintScale(double& numerator, double& denominator) const;
  // A value the file gives outside the enumeration reads as the first one.
  PlotPaperUnits plotPaperUnits() const;
  PlotRotation plotRotation() const;
  PlotType plotType() const;
  // The settings are those of the model layout.
  bool modelType() const;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Groups the stand-in does not keep are read past; a layout whose file
  // leaves the plot settings out keeps the defaults.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct PlotSettingsFields;
  std::string m_plotSettingsName;
  std::string m_plotCfgName;
  std::string m_canonicalMediaName;
  std::string m_plotViewName;
  std::string m_currentStyleSheet;
  double m_marginLeft = 0.0;
  double m_marginBottom = 0.0;
  double m_marginRight = 0.0;
  double m_marginTop = 0.0;
  double m_paperWidth = 0.0;
  double m_paperHeight = 0.0;
  double m_originX = 0.0;
  double m_originY = 0.0;
  double m_scaleNumerator = 1.0;
  double m_scaleDenominator = 1.0;
  // DXF group 70; 1024 marks the model layout's settings.
  Adesk::Int16 m_plotLayoutFlags = 0;
  Adesk::Int16 m_paperUnits = kInches;
  Adesk::Int16 m_rotation = k0degrees;
  Adesk::Int16 m_plotType = kDisplay;
};
