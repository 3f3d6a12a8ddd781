// The add-on modules' shared pieces.
#include "common/addon_support.h"

#include <cctype>

#include "cad/app/document_manager.h"
#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/tables/block_table.h"
#include "cad/ed/lisp/external_functions.h"

namespace addons {

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

double MakeArguments::number(const char* name, double otherwise) const {
  auto found = numbers.find(name);
  return found != numbers.end() ? found->second : otherwise;
}

std::string MakeArguments::text(const char* name, const char* otherwise) const {
  auto found = texts.find(name);
  return found != texts.end() ? found->second : otherwise;
}

AcGePoint3d MakeArguments::point(const char* name, const AcGePoint3d& otherwise) const {
  auto found = points.find(name);
  return found != points.end() ? found->second : otherwise;
}

bool ReadMakeArguments(MakeArguments& arguments) {
  const resbuf* rb = acedGetArgs();
  if (rb == nullptr || rb->restype != RTSTR || rb->resval.rstring == nullptr) return false;
  arguments.kind = upper(rb->resval.rstring);
  for (rb = rb->rbnext; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype != RTSTR || rb->resval.rstring == nullptr) return false;
    const std::string name = upper(rb->resval.rstring);
    rb = rb->rbnext;
    if (rb == nullptr) return false;
    switch (rb->restype) {
      case RTSHORT:
        arguments.numbers[name] = rb->resval.rint;
        break;
      case RTLONG:
        arguments.numbers[name] = rb->resval.rlong;
        break;
      case RTREAL:
        arguments.numbers[name] = rb->resval.rreal;
        break;
      case RTSTR:
        arguments.texts[name] = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
        break;
      case RTLB: {
        // A list of two or three numbers is a point.
        double xyz[3] = {0.0, 0.0, 0.0};
        int count = 0;
        for (rb = rb->rbnext; rb != nullptr && rb->restype != RTLE; rb = rb->rbnext) {
          if (count == 3) return false;
          if (rb->restype == RTREAL) {
            xyz[count++] = rb->resval.rreal;
          } else if (rb->restype == RTSHORT) {
            xyz[count++] = rb->resval.rint;
          } else if (rb->restype == RTLONG) {
            xyz[count++] = rb->resval.rlong;
          } else {
            return false;
          }
        }
        if (rb == nullptr || count < 2) return false;
        arguments.points[name] = AcGePoint3d(xyz[0], xyz[1], xyz[2]);
        break;
      }
      case RTPOINT:
      case RT3DPOINT:
        arguments.points[name] = AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1],
                                             rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0);
        break;
      default:
        return false;
    }
  }
  return true;
}

void AppendAndReturn(AcDbEntity* entity) {
  AcApDocManager* manager = acDocManagerPtr();
  AcApDocument* document = manager != nullptr ? manager->curDocument() : nullptr;
  AcDbDatabase* db = document != nullptr ? document->database() : nullptr;
  AcDbBlockTableRecord* space = nullptr;
  if (db == nullptr || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete entity;
    acedRetNil();
    return;
  }
  AcDbObjectId id;
  const Acad::ErrorStatus es = space->appendAcDbEntity(id, entity);
  space->close();
  if (es != Acad::eOk) {
    delete entity;
    acedRetNil();
    return;
  }
  entity->close();
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) {
    acedRetNil();
    return;
  }
  acedRetName(name, RTENAME);
}

HRESULT GiveText(BSTR* out, const std::string& text) {
  if (out == nullptr) return E_POINTER;
  *out = standin::allocAnsiBstr(text.c_str());
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace addons
