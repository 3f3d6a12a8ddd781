// WindowSubclass: the stub's two forms and the rules of removal.
#include "ui/window_subclass.h"

#include <cstdint>
#include <cstring>

namespace vistamere {

namespace {

#if !defined(__x86_64__)
#error "The window subclass stubs are x86-64 code."
#endif

// A window procedure receives (hwnd, message, wParam, lParam) in rdi, esi,
// rdx and rcx. The stub moves them one register on, puts its first word in
// rdi and jumps to its second word:
//   routing:    Route(subclass, hwnd, message, wParam, lParam)
//   forwarding: CallWindowProcA(previous, hwnd, message, wParam, lParam)
// Both forms are the same code with different words, and the jump leaves
// nothing of the stub on the stack.
constexpr unsigned char kStubCode[] = {
    0x49, 0x89, 0xC8,              // mov r8, rcx
    0x48, 0x89, 0xD1,              // mov rcx, rdx
    0x89, 0xF2,                    // mov edx, esi
    0x48, 0x89, 0xFE,              // mov rsi, rdi
    0x48, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0,  // movabs rdi, first word
    0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0,  // movabs rax, second word
    0xFF, 0xE0,                    // jmp rax
};
constexpr std::size_t kFirstWordAt = 13;
constexpr std::size_t kSecondWordAt = 23;

// Writes the stub's code with the two words into pages at stub (or new
// pages when stub is null) and makes them executable. nullptr on failure.
void* WriteStub(void* stub, const void* first, const void* second) {
  if (stub == nullptr) stub = VirtualAlloc(nullptr, sizeof kStubCode, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (stub == nullptr) return nullptr;
  DWORD old = 0;
  if (!VirtualProtect(stub, sizeof kStubCode, PAGE_READWRITE, &old)) return nullptr;
  auto* code = static_cast<unsigned char*>(stub);
  std::memcpy(code, kStubCode, sizeof kStubCode);
  const auto firstWord = reinterpret_cast<std::uintptr_t>(first);
  const auto secondWord = reinterpret_cast<std::uintptr_t>(second);
  std::memcpy(code + kFirstWordAt, &firstWord, sizeof firstWord);
  std::memcpy(code + kSecondWordAt, &secondWord, sizeof secondWord);
  if (!VirtualProtect(stub, sizeof kStubCode, PAGE_EXECUTE_READ, &old)) return nullptr;
  FlushInstructionCache(GetCurrentProcess(), stub, sizeof kStubCode);
  return stub;
}

}  // namespace

WindowSubclass::~WindowSubclass() { Remove(); }

bool WindowSubclass::Install(HWND hwnd, Handler handler, void* context) {
  if (m_stub != nullptr || handler == nullptr || !IsWindow(hwnd)) return false;
  void* stub = WriteStub(nullptr, this, reinterpret_cast<const void*>(&WindowSubclass::Route));
  if (stub == nullptr) return false;
  m_hwnd = hwnd;
  m_handler = handler;
  m_context = context;
  m_stub = stub;
  m_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(stub)));
  if (m_previous == nullptr) {
    VirtualFree(stub, 0, MEM_RELEASE);
    m_stub = nullptr;
    m_hwnd = nullptr;
    return false;
  }
  return true;
}

void WindowSubclass::Remove() {
  if (m_stub == nullptr) return;
  const bool stillOurs = IsWindow(m_hwnd) && GetWindowLongPtrA(m_hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(m_stub);
  if (stillOurs) {
    SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
    VirtualFree(m_stub, 0, MEM_RELEASE);
  } else {
    // Changing the protection of pages of our own allocation does not fail;
    // the result says nothing this code could act on.
    (void)WriteStub(m_stub, reinterpret_cast<const void*>(m_previous), reinterpret_cast<const void*>(&CallWindowProcA));
  }
  // A forwarding stub is no longer ours to free.
  m_stub = nullptr;
  m_hwnd = nullptr;
  m_previous = nullptr;
  m_handler = nullptr;
}

LRESULT WindowSubclass::CallPrevious(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_previous != nullptr ? CallWindowProcA(m_previous, hwnd, message, wParam, lParam) : 0;
}

LRESULT WindowSubclass::Route(WindowSubclass* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  return self->m_handler(self->m_context, hwnd, message, wParam, lParam);
}

}  // namespace vistamere
