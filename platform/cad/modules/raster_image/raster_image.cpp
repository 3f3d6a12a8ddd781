// The raster-image module: its classes, and the entry point that registers
// them when the dynamic linker loads the module and removes them when it is
// unloaded (refused while objects of its classes exist, since their code
// would go with the module).
#include "cad/modules/raster_image/raster_image.h"

#include <cmath>

#include "cad/db/dxf_class_service.h"
#include "cad/db/dxf_filer.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRasterImageDef, AcDbObject, "IMAGEDEF", "ISM")
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbImage, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDbRasterImage, AcDbImage, "IMAGE", "ISM")
ACRX_DXF_DEFINE_MEMBERS(AcDbWipeout, AcDbRasterImage, "WIPEOUT", "WipeOut")

namespace {

// Objects of the module's classes alive now.
int s_liveObjects = 0;

bool is_percent(int value) { return value >= 0 && value <= 100; }

}  // namespace

// --- AcDbRasterImageDef --------------------------------------------------

struct RasterImageDefFields {
  using T = AcDbRasterImageDef;
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::string<&T::m_sourceFileName>(1),
  };
};

AcDbRasterImageDef::AcDbRasterImageDef() { ++s_liveObjects; }
AcDbRasterImageDef::~AcDbRasterImageDef() { --s_liveObjects; }

const ACHAR* AcDbRasterImageDef::sourceFileName() const { return m_sourceFileName.c_str(); }

Acad::ErrorStatus AcDbRasterImageDef::setSourceFileName(const ACHAR* path) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_sourceFileName = path != nullptr ? path : "";
  return Acad::eOk;
}

const ACHAR* AcDbRasterImageDef::activeFileName() const { return m_activeFileName.c_str(); }

Acad::ErrorStatus AcDbRasterImageDef::setActiveFileName(const ACHAR* path) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_activeFileName = path != nullptr ? path : "";
  m_loaded = !m_activeFileName.empty();
  return Acad::eOk;
}

bool AcDbRasterImageDef::isEmbedded() const { return m_embedded; }

Acad::ErrorStatus AcDbRasterImageDef::setEmbedded(bool embedded) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_embedded = embedded;
  return Acad::eOk;
}

AcGeVector2d AcDbRasterImageDef::size() const { return m_size; }

Acad::ErrorStatus AcDbRasterImageDef::setSize(const AcGeVector2d& pixels) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(pixels.x >= 1.0) || !(pixels.y >= 1.0)) return Acad::eInvalidInput;
  m_size = pixels;
  return Acad::eOk;
}

AcGeVector2d AcDbRasterImageDef::resolutionMMPerPixel() const { return m_pixelSize; }

Acad::ErrorStatus AcDbRasterImageDef::setResolutionMMPerPixel(const AcGeVector2d& size) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(size.x > 0.0) || !(size.y > 0.0)) return Acad::eInvalidInput;
  m_pixelSize = size;
  return Acad::eOk;
}

bool AcDbRasterImageDef::isLoaded() const { return m_loaded || m_embedded; }

Acad::ErrorStatus AcDbRasterImageDef::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbRasterImageDef");
  filer->writeInt32(90, 0);
  standin::dxfOutTable(*this, *filer, RasterImageDefFields::kFields);
  filer->writePoint2d(10, AcGePoint2d(m_size.x, m_size.y));
  filer->writePoint2d(11, AcGePoint2d(m_pixelSize.x, m_pixelSize.y));
  filer->writeInt16(280, isLoaded() ? 1 : 0);
  return filer->writeInt16(281, 0);
}

Acad::ErrorStatus AcDbRasterImageDef::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbRasterImageDef")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, RasterImageDefFields::kFields, es)) {
      if (es != Acad::eOk) return es;
      continue;
    }
    if (rb.restype == 10 || rb.restype == 11) {
      const AcGeVector2d v(rb.resval.rpoint[0], rb.resval.rpoint[1]);
      if (!(v.x > 0.0) || !(v.y > 0.0)) return Acad::eInvalidInput;
      (rb.restype == 10 ? m_size : m_pixelSize) = v;
    }
  }
  return Acad::eOk;
}

// --- AcDbImage, AcDbRasterImage, AcDbWipeout -------------------------------

AcDbImage::~AcDbImage() = default;

struct RasterImageFields {
  using T = AcDbRasterImage;
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::point<&T::m_origin>(10),
  };
};

AcDbRasterImage::AcDbRasterImage() : m_clipBoundary(wholeImage()) { ++s_liveObjects; }
AcDbRasterImage::~AcDbRasterImage() { --s_liveObjects; }

AcGePoint2dArray AcDbRasterImage::wholeImage() const {
  // Pixel centres are whole numbers: the image runs from -0.5 to size - 0.5.
  AcGePoint2dArray corners;
  corners.append(AcGePoint2d(-0.5, -0.5));
  corners.append(AcGePoint2d(m_pixels.x - 0.5, m_pixels.y - 0.5));
  return corners;
}

AcDbObjectId AcDbRasterImage::imageDefId() const { return m_imageDef; }

Acad::ErrorStatus AcDbRasterImage::setImageDefId(AcDbObjectId imageId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!imageId.isNull()) {
    AcRxClass* c = imageId.objectClass();
    if (c == nullptr || !c->isDerivedFrom(AcDbRasterImageDef::desc())) return Acad::eWrongObjectType;
  }
  m_imageDef = imageId;
  return Acad::eOk;
}

void AcDbRasterImage::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const {
  origin = m_origin;
  u = m_uPixel * m_pixels.x;
  v = m_vPixel * m_pixels.y;
}

Acad::ErrorStatus AcDbRasterImage::setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u,
                                                  const AcGeVector3d& v) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return Acad::eInvalidInput;
  m_origin = origin;
  m_uPixel = u / m_pixels.x;
  m_vPixel = v / m_pixels.y;
  return Acad::eOk;
}

AcGeVector2d AcDbRasterImage::imageSize() const { return m_pixels; }

Acad::ErrorStatus AcDbRasterImage::setImageSize(const AcGeVector2d& pixels) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(pixels.x >= 1.0) || !(pixels.y >= 1.0)) return Acad::eInvalidInput;
  // The image keeps its frame; its pixels get smaller or larger.
  const AcGeVector3d u = m_uPixel * m_pixels.x, v = m_vPixel * m_pixels.y;
  const bool wasWhole = m_clipType == kRect && m_clipBoundary.length() == 2 &&
                        m_clipBoundary[0] == wholeImage()[0] && m_clipBoundary[1] == wholeImage()[1];
  m_pixels = pixels;
  m_uPixel = u / pixels.x;
  m_vPixel = v / pixels.y;
  if (wasWhole) m_clipBoundary = wholeImage();
  return Acad::eOk;
}

AcGeVector2d AcDbRasterImage::scale() const {
  AcGeVector2d pixelSize(1.0, 1.0);
  AcDbRasterImageDef* definition = nullptr;
  if (!m_imageDef.isNull() && acdbOpenObject(definition, m_imageDef, AcDb::kForRead) == Acad::eOk) {
    pixelSize = definition->resolutionMMPerPixel();
    definition->close();
  }
  return AcGeVector2d(m_uPixel.length() / pixelSize.x, m_vPixel.length() / pixelSize.y);
}

Adesk::Int8 AcDbRasterImage::brightness() const { return m_brightness; }
Adesk::Int8 AcDbRasterImage::contrast() const { return m_contrast; }
Adesk::Int8 AcDbRasterImage::fade() const { return m_fade; }

Acad::ErrorStatus AcDbRasterImage::setBrightness(Adesk::Int8 value) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_percent(value)) return Acad::eInvalidInput;
  m_brightness = value;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setContrast(Adesk::Int8 value) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_percent(value)) return Acad::eInvalidInput;
  m_contrast = value;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setFade(Adesk::Int8 value) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_percent(value)) return Acad::eInvalidInput;
  m_fade = value;
  return Acad::eOk;
}

bool AcDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const { return (m_displayOptions & option) != 0; }

Acad::ErrorStatus AcDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_displayOptions = static_cast<Adesk::Int16>(value ? (m_displayOptions | option) : (m_displayOptions & ~option));
  return Acad::eOk;
}

AcDbRasterImage::ClipBoundaryType AcDbRasterImage::clipBoundaryType() const { return m_clipType; }

const AcGePoint2dArray& AcDbRasterImage::clipBoundary() const { return m_clipBoundary; }

Acad::ErrorStatus AcDbRasterImage::setClipBoundary(ClipBoundaryType type, const AcGePoint2dArray& points) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGePoint2dArray boundary = points;
  if (type == kRect) {
    if (boundary.length() != 2) return Acad::eInvalidInput;
  } else if (type == kPoly) {
    if (boundary.length() >= 2 && boundary[0] == boundary[boundary.length() - 1])
      boundary.setLogicalLength(boundary.length() - 1);
    if (boundary.length() < 3) return Acad::eInvalidInput;
    boundary.append(boundary[0]);
  } else {
    return Acad::eInvalidInput;
  }
  for (const AcGePoint2d& p : boundary)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Acad::eInvalidInput;
  m_clipType = type;
  m_clipBoundary = boundary;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setClipped(bool clipped) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_clipped = clipped;
  m_displayOptions = static_cast<Adesk::Int16>(clipped ? (m_displayOptions | kClip) : (m_displayOptions & ~kClip));
  return Acad::eOk;
}

bool AcDbRasterImage::isClipped() const {
  if (!m_clipped) return false;
  return m_clipType == kRect ? m_clipBoundary.length() == 2 : m_clipType == kPoly && m_clipBoundary.length() >= 4;
}

Acad::ErrorStatus AcDbRasterImage::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_origin, m_uPixel, m_vPixel);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::getGeomExtents(AcDbExtents& extents) const {
  const AcGeVector3d u = m_uPixel * m_pixels.x, v = m_vPixel * m_pixels.y;
  AcDbExtents box;
  for (const AcGePoint3d& p : {m_origin, m_origin + u, m_origin + v, m_origin + u + v}) box.addPoint(p);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGeVector3d u = m_uPixel, v = m_vPixel;
  u.transformBy(xform);
  v.transformBy(xform);
  if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return Acad::eInvalidInput;
  m_origin.transformBy(xform);
  m_uPixel = u;
  m_vPixel = v;
  return Acad::eOk;
}

void AcDbRasterImage::standinOutline(standin::EntityOutline& outline) const {
  std::vector<AcGePoint3d> points;
  if (isClipped()) {
    // Pixel rows count down from the top of the image, as raster files do.
    auto toWorld = [&](const AcGePoint2d& p) {
      return m_origin + m_uPixel * (p.x + 0.5) + m_vPixel * (m_pixels.y - 0.5 - p.y);
    };
    if (m_clipType == kRect) {
      const AcGePoint2d a = m_clipBoundary[0], b = m_clipBoundary[1];
      for (const AcGePoint2d& p : {a, AcGePoint2d(b.x, a.y), b, AcGePoint2d(a.x, b.y)}) points.push_back(toWorld(p));
    } else {
      for (int i = 0; i + 1 < m_clipBoundary.length(); ++i) points.push_back(toWorld(m_clipBoundary[i]));
    }
  } else {
    const AcGeVector3d u = m_uPixel * m_pixels.x, v = m_vPixel * m_pixels.y;
    points = {m_origin, m_origin + u, m_origin + u + v, m_origin + v};
  }
  outline.addPath(std::move(points), true, true);
}

Acad::ErrorStatus AcDbRasterImage::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbRasterImage");
  return writeImageFields(filer);
}

Acad::ErrorStatus AcDbRasterImage::writeImageFields(AcDbDxfFiler* filer) const {
  filer->writeInt32(90, 0);
  standin::dxfOutTable(*this, *filer, RasterImageFields::kFields);
  // One pixel's vectors, not directions: written and read as they are.
  filer->writeVector3d(11, m_uPixel);
  filer->writeVector3d(12, m_vPixel);
  filer->writePoint2d(13, AcGePoint2d(m_pixels.x, m_pixels.y));
  filer->writeObjectId(340, m_imageDef);
  filer->writeInt16(70, m_displayOptions);
  filer->writeInt16(280, m_clipped ? 1 : 0);
  filer->writeInt16(281, m_brightness);
  filer->writeInt16(282, m_contrast);
  filer->writeInt16(283, m_fade);
  filer->writeInt16(71, static_cast<Adesk::Int16>(m_clipType));
  filer->writeInt32(91, m_clipBoundary.length());
  for (const AcGePoint2d& p : m_clipBoundary) filer->writePoint2d(14, p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbRasterImage")) return Acad::eBadDxfSequence;
  return readImageFields(filer);
}

Acad::ErrorStatus AcDbRasterImage::readImageFields(AcDbDxfFiler* filer) {
  AcGePoint2dArray boundary;
  int clipType = kRect;
  bool hasBoundary = false;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, RasterImageFields::kFields, es)) {
      if (es != Acad::eOk) return es;
      continue;
    }
    switch (rb.restype) {
      case 11:
      case 12: {
        const AcGeVector3d pixel(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        if (pixel.isZeroLength()) return Acad::eInvalidInput;
        (rb.restype == 11 ? m_uPixel : m_vPixel) = pixel;
        break;
      }
      case 13:
        if (!(rb.resval.rpoint[0] >= 1.0) || !(rb.resval.rpoint[1] >= 1.0)) return Acad::eInvalidInput;
        m_pixels.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
        break;
      case 340: {
        AcDbObjectId id;
        if (Acad::ErrorStatus idStatus = standin::readObjectId(rb, id); idStatus != Acad::eOk) return idStatus;
        m_imageDef = id;
        break;
      }
      case 70:
        m_displayOptions = rb.resval.rint;
        break;
      case 280:
        m_clipped = rb.resval.rint != 0;
        break;
      case 281:
      case 282:
      case 283:
        if (!is_percent(rb.resval.rint)) return Acad::eInvalidInput;
        (rb.restype == 281 ? m_brightness : rb.restype == 282 ? m_contrast : m_fade) =
            static_cast<Adesk::Int8>(rb.resval.rint);
        break;
      case 71:
        clipType = rb.resval.rint;
        break;
      case 14:
        hasBoundary = true;
        boundary.append(AcGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
        break;
      default:
        break;
    }
  }
  if (m_uPixel.isParallelTo(m_vPixel)) return Acad::eInvalidInput;
  if (hasBoundary) {
    if (clipType != kRect && clipType != kPoly) return Acad::eInvalidInput;
    // Checked as a program's boundary is.
    if (setClipBoundary(static_cast<ClipBoundaryType>(clipType), boundary) != Acad::eOk) return Acad::eInvalidInput;
  } else {
    m_clipBoundary = wholeImage();
  }
  return Acad::eOk;
}

AcDbWipeout::AcDbWipeout() = default;
AcDbWipeout::~AcDbWipeout() = default;

Acad::ErrorStatus AcDbWipeout::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbWipeout");
  return writeImageFields(filer);
}

Acad::ErrorStatus AcDbWipeout::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  // The host and ezdxf write the image's groups under the wipeout's own
  // marker; a writer that follows the class tree puts them under the
  // image's, with the wipeout's (empty) level after it.
  if (filer->atSubclassData("AcDbWipeout")) return readImageFields(filer);
  if (!filer->atSubclassData("AcDbRasterImage")) return Acad::eBadDxfSequence;
  if (Acad::ErrorStatus es = readImageFields(filer); es != Acad::eOk) return es;
  (void)filer->atSubclassData("AcDbWipeout");
  return Acad::eOk;
}

// --- The entry point ---------------------------------------------------------

namespace {
struct DxfClass {
  const char* dxfName;
  const char* className;
  standin::DxfRecordKind kind;
};
constexpr DxfClass kDxfClasses[] = {
    {"IMAGE", "AcDbRasterImage", standin::DxfRecordKind::kEntity},
    {"WIPEOUT", "AcDbWipeout", standin::DxfRecordKind::kEntity},
    {"IMAGEDEF", "AcDbRasterImageDef", standin::DxfRecordKind::kObject},
};
}  // namespace

extern "C" STANDIN_ISM_EXPORT unsigned long acrxGetApiVersion() {
  // The host's own module is always of the host's release.
  return standin::hostApiVersion();
}

extern "C" STANDIN_ISM_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) noexcept {
  try {
    switch (msg) {
      case AcRx::kInitAppMsg:
        AcDbImage::rxInit();
        AcDbRasterImage::rxInit();
        AcDbWipeout::rxInit();
        AcDbRasterImageDef::rxInit();
        acrxBuildClassHierarchy();
        // The record types drawings give for the classes.
        for (const auto& [dxfName, className, kind] : kDxfClasses) standin::registerDxfClass(dxfName, className, kind);
        acrxUnlockApplication(appId);
        return AcRx::kRetOK;
      case AcRx::kUnloadAppMsg:
        if (s_liveObjects > 0) return AcRx::kRetError;
        for (const auto& entry : kDxfClasses) standin::unregisterDxfClass(entry.dxfName);
        // Children before parents.
        for (AcRxClass* c :
             {AcDbWipeout::desc(), AcDbRasterImage::desc(), AcDbImage::desc(), AcDbRasterImageDef::desc()})
          if (c != nullptr) deleteAcRxClass(c);
        AcDbWipeout::gpDesc = AcDbRasterImage::gpDesc = AcDbImage::gpDesc = AcDbRasterImageDef::gpDesc = nullptr;
        return AcRx::kRetOK;
      default:
        return AcRx::kRetOK;
    }
  } catch (...) {
    return AcRx::kRetError;
  }
}
