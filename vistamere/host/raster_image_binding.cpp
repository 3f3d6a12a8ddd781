// Late binding of the raster-image module's clip test.
#include "host/raster_image_binding.h"

#include "host/host.h"
#include "host/optional_classes.h"

namespace vistamere {

namespace {

using IsClippedFn = bool (*)(const AcDbRasterImage*);

// The binding of the module instance it was resolved from. A module loaded
// again at another address gets a new handle, so the cached address is
// never used after its code has gone.
struct ClipBinding {
  HMODULE module = nullptr;
  IsClippedFn isClipped = nullptr;
};

ClipBinding& Binding() {
  static ClipBinding binding;
  return binding;
}

}  // namespace

std::optional<bool> IsRasterImageClipped(const AcDbRasterImage* image) {
  if (image == nullptr) return std::nullopt;
  HMODULE module = GetModuleHandleA(kRasterImageModule);
  ClipBinding& binding = Binding();
  if (module == nullptr) {
    binding = {};
    return std::nullopt;
  }
  if (module != binding.module) {
    binding.module = module;
    binding.isClipped = reinterpret_cast<IsClippedFn>(GetProcAddress(module, kIsClippedExport));
  }
  if (binding.isClipped == nullptr) return std::nullopt;
  return binding.isClipped(image);
}

}  // namespace vistamere
