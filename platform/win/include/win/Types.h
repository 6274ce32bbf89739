// Structures and small types that several Windows API topics share.
#pragma once

#include <windows.h>

// Pointer and integer aliases, the FILETIME, SECURITY_ATTRIBUTES, LARGE_INTEGER and OVERLAPPED
// records, and the POINT, SIZE and RECT geometry shared by several API headers; PASCAL, TEXT and
// MAKEINTRESOURCEA are defined only when not already defined.
typedef const wchar_t* PCWSTR;
typedef wchar_t* PWSTR;
typedef HANDLE HLOCAL;
typedef LONG LSTATUS;
typedef UINT* PUINT;
typedef UINT* LPUINT;
typedef BYTE* PBYTE;
typedef BYTE BOOLEAN;
typedef void* PVOID;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef WORD* LPWORD;
typedef BOOL* LPBOOL;

#ifndef PASCAL
#define PASCAL
#endif

#ifndef TEXT
#define TEXT(s) L##s
#endif
#ifndef MAKEINTRESOURCEA
// The WORD cast keeps only the low 16 bits before widening to a pointer, so 0x10065 becomes the
// resource id 0x65.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif

// One 64-bit count stored as two 32-bit halves, low half first.
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// QuadPart and the u pair share the same 64-bit storage, so writing one changes the other.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

/// Asynchronous I/O is not supported; the structure exists for the signatures only.
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

// Geometry (windef).
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
