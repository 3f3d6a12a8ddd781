// The raster-image classes of the host's image support module: AcDbImage,
// AcDbRasterImage, AcDbWipeout and AcDbRasterImageDef. The module is a
// loadable object of its own ("AcIsmObj.dbx" beside the platform's
// libraries); its classes exist only while it is loaded (see
// standin::loadRasterImageModule in cad/support/optional_modules.h).
//
// A module that does not link against it reaches the classes by name in the
// class dictionary and calls their virtual members through the pointer it
// opened; the one non-virtual member, AcDbRasterImage::isClipped(), is
// exported under its C++ name and bound late:
//
//   HMODULE ism = GetModuleHandleA(standin::kRasterImageModuleName);
//   using IsClippedFn = bool (*)(const AcDbRasterImage*);
//   auto isClipped = reinterpret_cast<IsClippedFn>(
//       GetProcAddress(ism, standin::kRasterImageIsClippedExport));
//   if (isClipped != nullptr && isClipped(image)) ...
//
// The classes' type information lives in the module too: under the
// undefined-behaviour sanitizer, code that casts to them or calls through
// them without linking the module must turn the dynamic type check off
// (__attribute__((no_sanitize("vptr"))), or -fno-sanitize=vptr for a file).
#pragma once

#include <string>

#include "cad/db/entities/entity.h"
#include "cad/ge/ge_arrays.h"
#include "cad/ge/point2d.h"
#include "cad/ge/vector2d.h"

#define STANDIN_ISM_EXPORT __attribute__((visibility("default")))

namespace standin {
// The export name of AcDbRasterImage::isClipped() (Itanium C++ mangling of
// "bool AcDbRasterImage::isClipped() const").
inline constexpr const char kRasterImageIsClippedExport[] = "_ZNK15AcDbRasterImage9isClippedEv";
}  // namespace standin

// An image definition: the file an image shows, kept in the named-object
// dictionary's "ACAD_IMAGE_DICT".
class STANDIN_ISM_EXPORT AcDbRasterImageDef : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRasterImageDef);
  AcDbRasterImageDef();
  ~AcDbRasterImageDef() override;

  // The file name as saved in the drawing (DXF 1), inside the object.
  virtual const ACHAR* sourceFileName() const;
  virtual Acad::ErrorStatus setSourceFileName(const ACHAR* path);
  // The path where the file was found when the drawing was opened, inside
  // the object; "" when it was not found.
  virtual const ACHAR* activeFileName() const;
  virtual Acad::ErrorStatus setActiveFileName(const ACHAR* path);
  // An image stored in the drawing itself has no file name to show.
  virtual bool isEmbedded() const;
  virtual Acad::ErrorStatus setEmbedded(bool embedded);
  // The size in pixels and the default size of one pixel in drawing units.
  virtual AcGeVector2d size() const;
  virtual Acad::ErrorStatus setSize(const AcGeVector2d& pixels);
  virtual AcGeVector2d resolutionMMPerPixel() const;
  virtual Acad::ErrorStatus setResolutionMMPerPixel(const AcGeVector2d& size);
  virtual bool isLoaded() const;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct RasterImageDefFields;
  std::string m_sourceFileName;
  std::string m_activeFileName;
  bool m_embedded = false;
  AcGeVector2d m_size;
  AcGeVector2d m_pixelSize{1.0, 1.0};
  bool m_loaded = true;
};

class STANDIN_ISM_EXPORT AcDbImage : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbImage);
  ~AcDbImage() override;

 protected:
  AcDbImage() = default;
};

class STANDIN_ISM_EXPORT AcDbRasterImage : public AcDbImage {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRasterImage);
  AcDbRasterImage();
  ~AcDbRasterImage() override;

  enum ClipBoundaryType { kInvalid = 0, kRect = 1, kPoly = 2 };
  enum ImageDisplayOpt { kShow = 1, kShowUnAligned = 2, kClip = 4, kTransparent = 8 };

  virtual AcDbObjectId imageDefId() const;
  virtual Acad::ErrorStatus setImageDefId(AcDbObjectId imageId);

  // The corner of the image (outer corner of its lower-left pixel) and the
  // vectors along its whole bottom and left edges, in world coordinates.
  virtual void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
  // Failure: eInvalidInput for a zero or parallel u and v.
  virtual Acad::ErrorStatus setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u,
                                           const AcGeVector3d& v);
  // The image's size in pixels.
  virtual AcGeVector2d imageSize() const;
  virtual Acad::ErrorStatus setImageSize(const AcGeVector2d& pixels);
  // The image's width and height over the definition's (pixels times the
  // definition's pixel size); with no definition at hand, over the pixel
  // counts.
  virtual AcGeVector2d scale() const;

  // Signed 8-bit values, as the host keeps them: brightness and contrast
  // 0..100 (default 50), fade 0..100 (default 0). Failure of the setters:
  // eInvalidInput outside 0..100.
  virtual Adesk::Int8 brightness() const;
  virtual Acad::ErrorStatus setBrightness(Adesk::Int8 value);
  virtual Adesk::Int8 contrast() const;
  virtual Acad::ErrorStatus setContrast(Adesk::Int8 value);
  virtual Adesk::Int8 fade() const;
  virtual Acad::ErrorStatus setFade(Adesk::Int8 value);

  virtual bool isSetDisplayOpt(ImageDisplayOpt option) const;
  virtual Acad::ErrorStatus setDisplayOpt(ImageDisplayOpt option, bool value);
  // The clip boundary in pixel coordinates (pixel centres at whole numbers,
  // rows counted down from the top of the image): a rectangle is two
  // corners, a polygon its vertices (closed, the first repeated at the
  // end). A new image has the rectangle of its whole extent, (-0.5, -0.5)
  // to (width - 0.5, height - 0.5).
  virtual ClipBoundaryType clipBoundaryType() const;
  virtual const AcGePoint2dArray& clipBoundary() const;
  // Failure: eInvalidInput for a rectangle without exactly 2 points or a
  // polygon with fewer than 3; nothing changed.
  virtual Acad::ErrorStatus setClipBoundary(ClipBoundaryType type, const AcGePoint2dArray& points);
  // Clipping on (DXF 280).
  virtual Acad::ErrorStatus setClipped(bool clipped);
  // True while clipping is on and the boundary is valid. Not virtual, as on
  // the host: see the top of the file for late binding.
  bool isClipped() const;

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The image's (clipped) frame as a filled path.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  friend struct RasterImageFields;
  // The groups of the image's own level, after its marker.
  Acad::ErrorStatus writeImageFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus readImageFields(AcDbDxfFiler* filer);
  // The whole image in pixel coordinates: the clip rectangle of a new image.
  AcGePoint2dArray wholeImage() const;
  AcGePoint3d m_origin;
  AcGeVector3d m_uPixel = AcGeVector3d::kXAxis;  // one pixel along the bottom (DXF 11)
  AcGeVector3d m_vPixel = AcGeVector3d::kYAxis;  // one pixel up the left side (DXF 12)
  AcGeVector2d m_pixels{1.0, 1.0};
  AcDbObjectId m_imageDef;
  Adesk::Int8 m_brightness = 50;
  Adesk::Int8 m_contrast = 50;
  Adesk::Int8 m_fade = 0;
  Adesk::Int16 m_displayOptions = kShow | kShowUnAligned;
  bool m_clipped = false;
  ClipBoundaryType m_clipType = kRect;
  AcGePoint2dArray m_clipBoundary;
};

// A wipeout: an image that masks what lies below it.
class STANDIN_ISM_EXPORT AcDbWipeout : public AcDbRasterImage {
 public:
  ACRX_DECLARE_MEMBERS(AcDbWipeout);
  AcDbWipeout();
  ~AcDbWipeout() override;

  // The image's groups under the marker "AcDbWipeout" (also read after
  // "AcDbRasterImage").
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
};
