// StatusBarButton: the public face of the library, forwarding to its
// implementation.
#include "ui/status_bar_button.h"

#include "ui/status_bar_button_impl.h"
#include "ui/status_bar_library.h"

namespace vistamere {

StatusBarButton::StatusBarButton(HBITMAP bitmap, ButtonStyle style, int width) {
  // The owner is attached only once this pointer is set: nothing during the
  // construction reaches the derived class.
  auto impl = std::make_unique<StatusBarButtonImpl>(this, bitmap, style, width);
  m_impl = std::move(impl);
}

StatusBarButton::~StatusBarButton() {
  // Detached first: the window's last messages go to its previous procedure,
  // not to a derived class already gone.
  std::unique_ptr<StatusBarButtonImpl> impl = std::move(m_impl);
  impl.reset();
}

LRESULT StatusBarButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallPreviousWindowProc(message, wParam, lParam);
}

int StatusBarButton::OnPositionChanged(int proposed) { return proposed; }

void StatusBarButton::OnClick() {}

bool StatusBarButton::HandlesContextMenu() { return false; }

HWND StatusBarButton::Window() const { return m_impl != nullptr ? m_impl->Window() : nullptr; }

void StatusBarButton::Show(bool show) {
  if (m_impl != nullptr) m_impl->Show(show);
}

int StatusBarButton::GetPosition() const { return m_impl != nullptr ? m_impl->GetPosition() : kPositionAutomatic; }

void StatusBarButton::SetPosition(int offset) {
  if (m_impl != nullptr) m_impl->SetPosition(offset);
}

void StatusBarButton::SetImage(HBITMAP bitmap) {
  if (m_impl != nullptr) m_impl->SetImage(bitmap);
}

LRESULT StatusBarButton::CallPreviousWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_impl != nullptr ? m_impl->CallPrevious(message, wParam, lParam) : 0;
}

void StatusBarButton::ReleaseModuleState() { StatusBarLibrary::Release(); }

}  // namespace vistamere
