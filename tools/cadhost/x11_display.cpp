// The host's main window on an X11 desktop: the stand-in's screen pixels
// put into an X window as they change, and X input turned into the
// stand-in's hardware input.
#include "x11_display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "cad/app/host_application.h"
#include "cad/app/paint/command_line_painter.h"
#include "win32/input.h"
#include "win32/message.h"
#include "win32/screen_capture.h"
#include "win32/window.h"

namespace cadhost {
namespace {

// One notch of the wheel, as Win32 counts it.
constexpr int kWheelDelta = 120;

int shift_of(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

struct KeyMapping {
  unsigned long keysym;
  UINT vk;
};

constexpr KeyMapping kKeys[] = {
    {XK_Return, VK_RETURN},      {XK_KP_Enter, VK_RETURN},     {XK_Escape, VK_ESCAPE},
    {XK_BackSpace, VK_BACK},     {XK_Tab, VK_TAB},             {XK_ISO_Left_Tab, VK_TAB},
    {XK_space, VK_SPACE},        {XK_Delete, VK_DELETE},       {XK_Insert, VK_INSERT},
    {XK_Home, VK_HOME},          {XK_End, VK_END},             {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},          {XK_Left, VK_LEFT},           {XK_Right, VK_RIGHT},
    {XK_Up, VK_UP},              {XK_Down, VK_DOWN},           {XK_Shift_L, VK_LSHIFT},
    {XK_Shift_R, VK_RSHIFT},     {XK_Control_L, VK_LCONTROL},  {XK_Control_R, VK_RCONTROL},
    {XK_Alt_L, VK_LMENU},        {XK_Alt_R, VK_RMENU},         {XK_Meta_L, VK_LMENU},
    {XK_Caps_Lock, VK_CAPITAL},  {XK_semicolon, VK_OEM_1},     {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},    {XK_minus, VK_OEM_MINUS},     {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},        {XK_grave, VK_OEM_3},         {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},    {XK_bracketright, VK_OEM_6},  {XK_apostrophe, VK_OEM_7},
    {XK_KP_Add, VK_ADD},         {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Divide, VK_DIVIDE},   {XK_KP_Decimal, VK_DECIMAL},
};

}  // namespace

struct X11Display::Connection {
  Display* display = nullptr;
  int screen = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Atom deleteWindow = 0;
  GC gc = nullptr;
  std::string caption;
  ~Connection() {
    if (display == nullptr) return;
    if (gc != nullptr) XFreeGC(display, gc);
    XCloseDisplay(display);
  }
};

UINT VirtualKeyFromKeySym(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  for (const KeyMapping& k : kKeys)
    if (k.keysym == keysym) return k.vk;
  return 0;
}

std::unique_ptr<X11Display> X11Display::Open(std::string& error) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    error = "--display needs an X11 display, and DISPLAY is not set";
    return nullptr;
  }
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(nullptr);
  if (x->display == nullptr) {
    error = std::string("--display cannot open the X11 display \"") + name + "\"";
    return nullptr;
  }
  x->screen = DefaultScreen(x->display);
  x->visual = DefaultVisual(x->display, x->screen);
  x->depth = DefaultDepth(x->display, x->screen);
  if (x->visual->c_class != TrueColor || x->depth < 24) {
    error = "--display needs a true-colour X11 display of 24 bits or more";
    return nullptr;
  }
  // A held key repeats as presses alone, as on Win32.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(x->display, True, &supported);
  std::unique_ptr<X11Display> display(new X11Display());
  display->m_x = std::move(x);
  return display;
}

X11Display::~X11Display() {
  if (m_x && m_x->display != nullptr && m_window != 0) XDestroyWindow(m_x->display, m_window);
}

bool X11Display::Show() {
  HWND main = adsw_acadMainWnd();
  if (main == nullptr || !GetWindowRect(main, &m_area)) return false;
  const int width = std::max<int>(1, m_area.right - m_area.left);
  const int height = std::max<int>(1, m_area.bottom - m_area.top);
  Display* d = m_x->display;
  m_window = XCreateSimpleWindow(d, RootWindow(d, m_x->screen), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, BlackPixel(d, m_x->screen),
                                 BlackPixel(d, m_x->screen));
  XSelectInput(d, m_window,
               ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                   KeyReleaseMask | StructureNotifyMask);
  // The stand-in's main window has one size: so has its X window.
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(d, m_window, hints);
  XFree(hints);
  m_x->deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, m_window, &m_x->deleteWindow, 1);
  m_x->gc = XCreateGC(d, m_window, 0, nullptr);
  XMapWindow(d, m_window);
  XFlush(d);
  Present(true);
  return true;
}

void X11Display::HandleEvents() {
  Display* d = m_x->display;
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    switch (event.type) {
      case Expose:
        if (event.xexpose.count == 0) Present(true);
        break;
      case MotionNotify:
        standin::MoveMouse(m_area.left + event.xmotion.x, m_area.top + event.xmotion.y);
        break;
      case ButtonPress:
      case ButtonRelease: {
        standin::MoveMouse(m_area.left + event.xbutton.x, m_area.top + event.xbutton.y);
        const bool down = event.type == ButtonPress;
        switch (event.xbutton.button) {
          case Button1: down ? standin::MouseDown(standin::MouseButton::kLeft) : standin::MouseUp(standin::MouseButton::kLeft); break;
          case Button2: down ? standin::MouseDown(standin::MouseButton::kMiddle) : standin::MouseUp(standin::MouseButton::kMiddle); break;
          case Button3: down ? standin::MouseDown(standin::MouseButton::kRight) : standin::MouseUp(standin::MouseButton::kRight); break;
          // The wheel comes as buttons 4 (away from the user) and 5.
          case Button4: if (down) standin::Wheel(kWheelDelta); break;
          case Button5: if (down) standin::Wheel(-kWheelDelta); break;
          default: break;
        }
        break;
      }
      case KeyPress:
      case KeyRelease: {
        const UINT vk = VirtualKeyFromKeySym(XLookupKeysym(&event.xkey, 0));
        if (vk == 0) break;
        if (event.type == KeyPress) standin::KeyDown(vk);
        else standin::KeyUp(vk);
        break;
      }
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == m_x->deleteWindow) m_closed = true;
        break;
      case DestroyNotify:
        m_closed = true;
        break;
      default:
        break;
    }
  }
}

void X11Display::Present(bool force) {
  if (m_window == 0) return;
  Display* d = m_x->display;
  const HWND main = adsw_acadMainWnd();
  char caption[256] = {};
  if (main != nullptr) GetWindowTextA(main, caption, sizeof caption);
  if (m_x->caption != caption) {
    m_x->caption = caption;
    XStoreName(d, m_window, caption);
  }
  const standin::ScreenPicture screen = standin::CaptureScreen();
  const int width = m_area.right - m_area.left, height = m_area.bottom - m_area.top;
  std::vector<std::uint32_t> area(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height), 0);
  for (int y = 0; y < height; ++y) {
    const int sy = m_area.top + y;
    if (sy < 0 || sy >= screen.height) continue;
    for (int x = 0; x < width; ++x) {
      const int sx = m_area.left + x;
      if (sx < 0 || sx >= screen.width) continue;
      area[static_cast<std::size_t>(y) * width + x] = screen.pixels[static_cast<std::size_t>(sy) * screen.width + sx];
    }
  }
  if (!force && area == m_shown) return;
  m_shown = area;
  // The server's pixel layout from its masks.
  const Visual* v = m_x->visual;
  const int rs = shift_of(v->red_mask), gs = shift_of(v->green_mask), bs = shift_of(v->blue_mask);
  std::vector<std::uint32_t> converted(area.size());
  for (std::size_t i = 0; i < area.size(); ++i) {
    const std::uint32_t p = area[i];
    converted[i] = (((p >> 16) & 0xFF) << rs) | (((p >> 8) & 0xFF) << gs) | ((p & 0xFF) << bs);
  }
  XImage* image = XCreateImage(d, m_x->visual, static_cast<unsigned>(m_x->depth), ZPixmap, 0,
                               reinterpret_cast<char*>(converted.data()), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, width * 4);
  if (image == nullptr) return;
  if (image->bits_per_pixel == 32) {
    XPutImage(d, m_window, m_x->gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  } else {
    // Another layout: pixel by pixel into an image of the server's own.
    image->data = nullptr;
    XDestroyImage(image);
    image = XGetImage(d, m_window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                      ZPixmap);
    if (image == nullptr) return;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) XPutPixel(image, x, y, converted[static_cast<std::size_t>(y) * width + x]);
    XPutImage(d, m_window, m_x->gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XDestroyImage(image);
    XFlush(d);
    return;
  }
  // The pixels are ours: the image must not free them.
  image->data = nullptr;
  XDestroyImage(image);
  XFlush(d);
}

bool X11Display::Pump(int waitMs, bool watchInput) {
  HandleEvents();
  if (m_closed) return false;
  standin::refreshCommandLineWindow();
  standin::RunPendingMessages();
  Present(false);
  pollfd fds[2] = {{ConnectionNumber(m_x->display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  poll(fds, watchInput ? 2 : 1, waitMs);
  return !m_closed;
}

}  // namespace cadhost
