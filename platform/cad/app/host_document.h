// The host's documents: one open drawing each, with its frame window, its
// view and the part of the drawing the view shows. Modules see a document
// as its AcApDocument (document_manager.h).
//
//   auto* doc = standin::openDocument(std::move(database), "Plan.dxf");
//   doc->setView({50.0, 25.0, 100.0});          // centre (50, 25), 100 units high
//   double x, y;
//   standin::viewPixelToWorld(*doc, {400, 300}, x, y);
//   standin::closeDocument(doc);                // doc is gone
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32/win32_types.h"

class AcApDocument;
class AcDbDatabase;

namespace standin {

// What the view shows: the drawing point at the centre of the view's client
// area and the drawing height of that area (drawing units). The width
// follows from the view's pixel aspect: pixels are square. The view looks
// down the world Z axis at its target point, the origin of its display
// coordinates. A new drawing shows its limits, (0, 0) to (12, 9).
struct ViewGeometry {
  double centerX = 6.0;
  double centerY = 4.5;
  double height = 9.0;
  double targetX = 0.0;
  double targetY = 0.0;
  double targetZ = 0.0;
};

class HostDocument {
 public:
  HostDocument(std::unique_ptr<AcDbDatabase> database, std::string name);
  ~HostDocument();
  HostDocument(const HostDocument&) = delete;
  HostDocument& operator=(const HostDocument&) = delete;

  AcDbDatabase* database() const { return m_database.get(); }
  const std::string& name() const { return m_name; }
  // The document as the document manager hands it to modules; it lives as
  // long as this document.
  AcApDocument* appDocument() const { return m_appDocument.get(); }
  // The document's frame (a child of the MDI client, text = the name) and
  // its view (child kHostViewId of the frame, filling its client area).
  HWND frameWindow() const { return m_frame; }
  HWND viewWindow() const { return m_view; }

  const ViewGeometry& view() const { return m_geometry; }
  // Heights that are not positive and finite, and centres or targets that
  // are not finite, are refused (false), leaving the view as it was.
  bool setView(const ViewGeometry& geometry);

  // Used by the host while it creates and destroys the windows.
  void attachWindows(HWND frame, HWND view) {
    m_frame = frame;
    m_view = view;
  }

 private:
  std::unique_ptr<AcDbDatabase> m_database;
  std::string m_name;
  std::unique_ptr<AcApDocument> m_appDocument;
  HWND m_frame = nullptr;
  HWND m_view = nullptr;
  ViewGeometry m_geometry;
};

// Opens a document for database (a new, empty drawing when it is null):
// creates its frame and view, shows the drawing's saved plan view (or its
// extents, or its limits: see view_coordinates.h), makes it the current
// document (its database becomes the current drawing, its view gets the
// focus, the main frame's caption names it) and sends kLoadDwgMsg, with its
// AcApDocument as the packet, to every loaded module. The host
// owns the document until closeDocument or stopHost. Returns nullptr
// (database destroyed, nothing else changed) when the host is not running
// or its windows cannot be created.
HostDocument* openDocument(std::unique_ptr<AcDbDatabase> database, const char* name);
// Closes the document: with it as the current drawing, every loaded module
// gets kUnloadDwgMsg (packet: its AcApDocument); then its windows, its
// AcApDocument and its database are destroyed, and the
// document on top of the remaining ones (the one used most recently)
// becomes current, or no drawing is current. false for a document the host
// does not hold.
bool closeDocument(HostDocument* document);
// Closes every document, newest first, each with its kUnloadDwgMsg, as the
// host does on exit before it unloads the modules their objects may need.
void closeAllDocuments();
// Makes the document current: its frame goes on top, its database becomes
// the current drawing, its view gets the focus and the caption names it.
// false for a document the host does not hold.
bool activateDocument(HostDocument* document);
// The current document, nullptr when none is open.
HostDocument* currentDocument();
// The open documents, in the order they were opened.
std::vector<HostDocument*> documents();
// The document whose view or frame is hwnd, nullptr for any other window.
HostDocument* documentOfWindow(HWND hwnd);

// The drawing point under a pixel of the document's view (client
// coordinates: (0, 0) is the top left corner, y grows downwards). The view
// centre lies at (width / 2, height / 2) pixels. false, x and y untouched,
// when the view has no client area.
bool viewPixelToWorld(const HostDocument& document, POINT pixel, double& x, double& y);

}  // namespace standin
