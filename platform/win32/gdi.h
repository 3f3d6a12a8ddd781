// GDI: fonts, brushes, pens and bitmaps, device contexts of windows and of
// memory, text measuring and drawing, and painting into a window's pixels.
//
//   PAINTSTRUCT ps;
//   HDC dc = BeginPaint(hwnd, &ps);              // background erased, window validated
//   HGDIOBJ old = SelectObject(dc, font);
//   SetBkMode(dc, TRANSPARENT);
//   SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
//   RECT r;
//   GetClientRect(hwnd, &r);
//   DrawTextA(dc, text, -1, &r, DT_CENTER | DT_NOPREFIX);
//   SelectObject(dc, old);
//   EndPaint(hwnd, &ps);
//
// Every drawing call lands in the window's client pixels (or a memory DC's
// bitmap), clipped to the client area and, between BeginPaint and EndPaint,
// to the update region. Text is rendered with real glyphs: "Arial" by a
// metric-compatible face, other Windows faces by a comparable one, and
// characters the face lacks (Chinese) by a CJK face. Coordinates are MM_TEXT
// pixels; the screen has 96 pixels per inch and 32 bits per pixel.
#pragma once

#include "win32/win32_types.h"

#include <cstddef>

using LPINT = INT*;

// ---------------------------------------------------------------- objects

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

#define CLR_INVALID 0xFFFFFFFF
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// Brush styles.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
using LPLOGBRUSH = LOGBRUSH*;

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};
using LPLOGPEN = LOGPEN*;

// ---------------------------------------------------------------- fonts

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTA = LOGFONTA*;
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes, as stored and exchanged");

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using LPTEXTMETRICA = TEXTMETRICA*;

// ---------------------------------------------------------------- bitmaps

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes in a DIB");

// Raster operations of BitBlt and StretchBlt (any ternary operation works;
// these are the named ones).
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// ---------------------------------------------------------------- DCs

// GetDeviceCaps indexes.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119

#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800

#define TRANSPARENT 1
#define OPAQUE 2

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// GetClipBox results.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// ---------------------------------------------------------------- text

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// ---------------------------------------------------------------- edges

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)

#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

extern "C" {

// ---------------------------------------------------------------- objects

// The stock object of that index; stock objects are never deleted.
// DEFAULT_PALETTE, DC_BRUSH and DC_PEN are not implemented: nullptr with
// ERROR_CALL_NOT_IMPLEMENTED, as is any unknown index (ERROR_INVALID_PARAMETER).
HGDIOBJ GetStockObject(int index);
// Deletes a pen, brush, font or bitmap. A stock or system object is left
// alone (TRUE). A pen, brush or font selected into a DC is deleted when it
// is deselected (TRUE now); a bitmap selected into a DC is not deleted
// (FALSE). Failure: FALSE, ERROR_INVALID_HANDLE for anything else.
BOOL DeleteObject(HGDIOBJ object);
// OBJ_* of a live GDI handle; 0 with ERROR_INVALID_HANDLE otherwise.
DWORD GetObjectType(HGDIOBJ object);
// Writes the object's description: LOGFONTA (fonts; a shorter buffer
// receives the first size bytes), BITMAP, LOGBRUSH or LOGPEN (these need a
// buffer of at least the structure's size, else 0 and nothing written).
// buffer nullptr: the size the description needs. Returns the bytes
// written. Failure: 0, ERROR_INVALID_HANDLE for a handle that is not a pen,
// brush, font or bitmap; the buffer is untouched.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
// Selects a pen, brush, font or bitmap (memory DCs only) into the DC and
// returns the object of that kind it replaces. Failure: nullptr, with
// ERROR_INVALID_HANDLE for a bad DC or object, ERROR_INVALID_PARAMETER for a
// bitmap selected elsewhere, incompatible or selected into a window DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of kind OBJ_PEN, OBJ_BRUSH, OBJ_FONT or OBJ_BITMAP selected
// into the DC; nullptr otherwise.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

HBRUSH CreateSolidBrush(COLORREF color);
// BS_SOLID and BS_NULL; other styles fail with ERROR_CALL_NOT_IMPLEMENTED.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// The system's solid brush of a COLOR_* index, owned by the system and kept
// in step with GetSysColor; nullptr for an unknown index.
HBRUSH GetSysColorBrush(int index);
// PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL and
// PS_INSIDEFRAME (drawn as solid); styles are drawn as such at width 1 only,
// wider pens are solid. Other styles: nullptr with ERROR_INVALID_PARAMETER.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);

// ---------------------------------------------------------------- fonts

// A logical font. lfHeight < 0: character (em) height in pixels; > 0: cell
// height (ascent plus descent); 0: a default of 12-pixel characters.
// Escapement and orientation (rotated text) are not implemented: nullptr
// with ERROR_CALL_NOT_IMPLEMENTED. nullptr with ERROR_INVALID_PARAMETER for
// a null record.
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR faceName);
// Metrics of the DC's font as realised. Failure: FALSE, metrics untouched.
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
// Copies the DC's font's face name (cut to size - 1 bytes) and returns the
// bytes copied with the terminator; buffer nullptr: the size needed. A face
// served by a substitute reports the requested Windows name ("Arial").
// Failure: 0.
int GetTextFaceA(HDC dc, int size, LPSTR buffer);
// The advance widths of characters first..last (single bytes, or
// double-byte codes lead * 256 + trail) in the DC's font.
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths);
// The extent of count bytes of text in the font's code page: cx the sum of
// the glyph advances (a double-byte character is one glyph), cy the cell
// height. Failure: FALSE, size untouched.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, SIZE* size);

// ---------------------------------------------------------------- DCs

// A DC of the window's client area (hwnd nullptr: the screen), clipped to
// it. Release with ReleaseDC. nullptr for an invalid window.
HDC GetDC(HWND hwnd);
// A DC whose origin is the window's top-left corner; only the client area
// has pixels, so drawing elsewhere is clipped away.
HDC GetWindowDC(HWND hwnd);
// 1 when the DC came from GetDC / GetWindowDC and is released now, else 0.
int ReleaseDC(HWND hwnd, HDC dc);
// The window a DC of GetDC / GetWindowDC / BeginPaint draws into.
HWND WindowFromDC(HDC dc);
// A memory DC with a 1 x 1 monochrome bitmap selected, compatible with dc
// (nullptr: the screen). Failure: nullptr, ERROR_INVALID_HANDLE.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory DC, deselecting its objects. FALSE for other DCs.
BOOL DeleteDC(HDC dc);
// Device capabilities of the screen (memory DCs report the screen's).
int GetDeviceCaps(HDC dc, int index);

// Attribute setters return the previous value; CLR_INVALID or 0 for an
// invalid DC (ERROR_INVALID_HANDLE).
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
// TRANSPARENT or OPAQUE; anything else gives 0 with ERROR_INVALID_PARAMETER.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// TA_* flags; TA_UPDATECP is honoured by TextOutA and ExtTextOutA.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
// MM_TEXT only: any other mode gives 0 with ERROR_CALL_NOT_IMPLEMENTED.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
// Stretching is always nearest-pixel; the mode is kept for GetStretchBltMode.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
// Origins of the MM_TEXT mapping: device = logical - window origin +
// viewport origin. The previous origin goes to *previous when given.
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
// Saves the DC's state (objects, colours, modes, origins, clipping) and
// returns its level from 1; 0 on failure.
int SaveDC(HDC dc);
// Restores level saved (> 0) or the level that many steps back (< 0);
// later saved states are dropped. FALSE for a level that does not exist.
BOOL RestoreDC(HDC dc, int saved);
// Clipping in logical coordinates; results as GetClipBox.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounds of the visible part in logical coordinates.
int GetClipBox(HDC dc, LPRECT rect);
// nullptr removes the clipping IntersectClipRect and ExcludeClipRect added;
// region objects are not implemented (ERROR, ERROR_CALL_NOT_IMPLEMENTED).
int SelectClipRgn(HDC dc, HRGN region);

// ---------------------------------------------------------------- painting

// Prepares a window for painting: sends WM_ERASEBKGND when its update region
// asks for erasing (fErase is TRUE when that message returned 0), fills
// rcPaint with the update region's bounds, validates the window and returns
// a DC clipped to the update region. Failure: nullptr, paint untouched.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// ---------------------------------------------------------------- drawing

// brush: a brush handle or a COLOR_* index plus 1. Fills [left, right) x
// [top, bottom); the pen is not used.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel frame inside rect in the brush's colour.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// The interior with the DC's brush and the outline with its pen.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// A line in the DC's pen from the current position to (x, y), that point
// excluded; the current position moves there.
BOOL LineTo(HDC dc, int x, int y);
// The three-dimensional borders of the classic look. BF_DIAGONAL is not
// implemented (FALSE, ERROR_CALL_NOT_IMPLEMENTED).
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
// A dotted frame drawn by inverting every other pixel: drawing it twice
// removes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// Sets a pixel; returns the colour set, or CLR_INVALID outside the clip.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// The colour of a pixel, or CLR_INVALID outside the clip.
COLORREF GetPixel(HDC dc, int x, int y);

// ---------------------------------------------------------------- text

// Draws count bytes at (x, y) by the DC's text alignment, in its text
// colour, over a box of its background colour in OPAQUE mode.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// As TextOutA; ETO_OPAQUE fills rect with the background colour first,
// ETO_CLIPPED clips the text to rect; dx (optional) gives the advance after
// each byte (a double-byte character advances by the sum of its two).
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx);
// Formats text into rect (count -1: up to the terminator) and returns the
// height of the text, or with DT_VCENTER or DT_BOTTOM on a single line the
// offset from rect->top to the text's bottom. DT_CALCRECT draws nothing and
// sets rect->right and rect->bottom to fit the text (lines x line height,
// the widest line); an empty text gives an empty rectangle and 0. Lines
// break at "\r\n", "\n" and "\r" unless DT_SINGLELINE; a break at the very
// end starts no new line. DT_WORDBREAK breaks lines between words wider
// than the rectangle (a word longer than a line is not split, except with
// DT_EDITCONTROL). "&" underlines the next character and "&&" shows one
// "&" unless DT_NOPREFIX (DT_HIDEPREFIX hides the underline). DT_END_ELLIPSIS
// ends each line that does not fit with "...". Tabs expand to 8 average
// character widths with DT_EXPANDTABS. DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS,
// DT_MODIFYSTRING, DT_TABSTOP and DT_RTLREADING are not implemented: 0 with
// ERROR_CALL_NOT_IMPLEMENTED. Failure: 0, ERROR_INVALID_PARAMETER for a null
// text or rectangle, ERROR_INVALID_HANDLE for a bad DC.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);

// ---------------------------------------------------------------- bitmaps

// A bitmap of 1 (monochrome), 24 or 32 bits per pixel, initialised from
// bits (rows of whole 16-bit words, top row first; nullptr: black). 0 x 0
// gives the 1 x 1 monochrome stock bitmap. Other depths: nullptr with
// ERROR_CALL_NOT_IMPLEMENTED; negative or huge sizes: nullptr with
// ERROR_INVALID_PARAMETER.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap in the format of the DC's surface: 32 bits for window and screen
// DCs, the selected bitmap's format for memory DCs (monochrome for a fresh
// memory DC, as Win32).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap from an RT_BITMAP resource (a DIB of 1, 4, 8, 16, 24 or 32 bits
// per pixel, bottom-up or top-down, BI_RGB or BI_BITFIELDS). It becomes a
// 32-bit bitmap, or a monochrome one for a 1-bit DIB with a black and white
// colour table. Failure: nullptr with the resource functions' error, or
// ERROR_INVALID_DATA for malformed data (ERROR_CALL_NOT_IMPLEMENTED for
// run-length encoding).
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
// Copies (rop SRCCOPY) or combines by any ternary raster operation a
// rectangle of src into dest. A monochrome source becomes the destination's
// text colour (0) and background colour (1); a colour source becomes white in
// a monochrome destination where it has the source's background colour.
// Source pixels outside the source surface are not copied. src may be
// nullptr for operations that do not use a source.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// BitBlt with scaling by nearest pixels; negative sizes mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);

// ---------------------------------------------------------------- kernel

// number * numerator / denominator in 64 bits, rounded half away from zero;
// -1 when denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

}  // extern "C"

namespace standin {

// The GDI objects that exist now: pens, brushes, fonts, bitmaps and DCs
// created and not yet deleted or released, including an object whose
// deletion waits for a DC to let it go. Stock and system-colour objects are
// not counted. A soak test compares it before and after a run.
std::size_t LiveGdiObjectCount();

}  // namespace standin
