// ZOOM and PAN, the host's view commands, and the registration of the
// host's own commands (SELECT and ERASE are the editor's).
//
// Status: ZOOM takes a window (two corners, or W), Extents, and a scale
// factor n (relative to the limits) or nX (relative to the current view);
// All, Center, Dynamic, Previous, Scale, Object, nXP and real-time zoom are
// not implemented (their keywords are refused, Enter ends the command).
// PAN takes two points or a displacement; real-time pan is not implemented.
#include "cad/app/internal/view_commands.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "cad/app/host_document.h"
#include "cad/app/internal/view_fit.h"
#include "cad/app/view_coordinates.h"
#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/host_commands.h"
#include "cad/ed/prompts.h"
#include "cad/ge/matrix3d.h"

namespace standin::internal {
namespace {

constexpr const char* kZoomPrompt =
    "Specify corner of window, enter a scale factor (nX), or\n[Extents/Window] <real time>: ";

// A keyword typed in full or shortened to at least its first letter.
bool is_keyword(std::string_view typed, std::string_view keyword) {
  if (typed.empty() || typed.size() > keyword.size()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(typed[i])) != std::toupper(static_cast<unsigned char>(keyword[i])))
      return false;
  }
  return true;
}

// A scale factor: a real, with X after it for a factor relative to the view.
bool parse_scale(std::string_view text, double& factor, bool& relative) {
  relative = !text.empty() && (text.back() == 'x' || text.back() == 'X');
  if (relative) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(factor);
}

AcGePoint2d xy(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// Asks for the second corner and zooms to the window. Enter or ESC end it.
void zoom_to_window(HostDocument* document, const AcGePoint3d& first) {
  for (;;) {
    AcGePoint3d second;
    std::string text;
    const int status = promptForPoint("Specify opposite corner: ", second, text);
    if (status == RTKWORD) {
      acutPrintf("\nInvalid point.");
      continue;
    }
    if (status == RTNORM) zoomWindow(document, xy(first), xy(second));
    return;
  }
}

void zoom_command() {
  HostDocument* document = currentDocument();
  if (document == nullptr) return;
  for (;;) {
    AcGePoint3d point;
    std::string text;
    const int status = promptForPoint(kZoomPrompt, point, text);
    if (status == RTNORM) {
      zoom_to_window(document, point);
      return;
    }
    if (status != RTKWORD) return;
    if (is_keyword(text, "Extents")) {
      zoomExtents(document);
      return;
    }
    if (is_keyword(text, "Window")) {
      AcGePoint3d first;
      std::string ignored;
      for (;;) {
        const int corner = promptForPoint("Specify first corner: ", first, ignored);
        if (corner == RTNORM) zoom_to_window(document, first);
        if (corner != RTKWORD) return;
        acutPrintf("\nInvalid point.");
      }
    }
    double factor = 0.0;
    bool relative = false;
    if (!parse_scale(text, factor, relative)) {
      acutPrintf("\nPoint or option keyword required.");
      continue;
    }
    if (factor <= 0.0) {
      acutPrintf("\nValue must be positive and nonzero.");
      continue;
    }
    if (relative) {
      zoomScale(document, factor);
    } else {
      // n: the limits shown n times as large.
      zoomScale(document, document->view().height * factor / limits_view_height(*document));
    }
    return;
  }
}

// A point asked for until it is one; false for Enter or a cancel.
int ask_point(const char* prompt, AcGePoint3d& point) {
  for (;;) {
    std::string text;
    const int status = promptForPoint(prompt, point, text);
    if (status != RTKWORD) return status;
    acutPrintf("\nInvalid point.");
  }
}

void pan_command() {
  HostDocument* document = currentDocument();
  if (document == nullptr) return;
  AcGePoint3d base;
  if (ask_point("Specify base point or displacement: ", base) != RTNORM) return;
  AcGePoint3d second;
  const int status = ask_point("Specify second point: ", second);
  if (status == RTNORM) {
    pan(document, second.x - base.x, second.y - base.y);
  } else if (status == RTNONE) {
    // Enter: the first answer is the displacement, a vector of the UCS.
    AcGeMatrix3d ucsToWorld;
    if (!acdbUcsMatrix(ucsToWorld)) return;
    const AcGePoint3d origin = ucsToWorld * AcGePoint3d::kOrigin;
    pan(document, base.x - origin.x, base.y - origin.y);
  }
}

}  // namespace

void register_host_commands() {
  addHostEditCommands();
  addHostModuleCommands();
  // ZOOM and PAN also run inside another command's prompt, as 'ZOOM.
  addCommand({kHostCommandGroup, "ZOOM", "ZOOM", ACRX_CMD_TRANSPARENT, zoom_command, true});
  addCommand({kHostCommandGroup, "PAN", "PAN", ACRX_CMD_TRANSPARENT, pan_command, true});
}

void unregister_host_commands() { removeCommandGroup(kHostCommandGroup); }

}  // namespace standin::internal
