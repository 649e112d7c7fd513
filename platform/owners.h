#pragma once
#include <windows.h>
#include <gdiplus.h>
#include <unknwn.h>

// Owners of what the program holds from the platform: each releases its handle when it goes out
// of scope, cannot be copied, and hands the handle on by moving or with Detach, so that a function
// that makes a handle returns its owner. Every owner counts what it holds by kind, so a test can
// see that turning pages and reopening documents leaks nothing.

enum class OwnedKind { GdiObject, DeviceContext, UserObject, KernelHandle, RegistryKey, FindHandle, ComObject, Count };

// The number of live handles of a kind held by owners.
long OwnedCount(OwnedKind kind);
void CountOwned(OwnedKind kind, long change);

template <typename Traits>
class Owner {
public:
    using Handle = typename Traits::Handle;

    Owner() = default;
    explicit Owner(Handle handle) { Attach(handle); }
    ~Owner() { Reset(); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    // The handle moves on with its count; the owner moved from is left empty.
    Owner(Owner&& other) noexcept : handle_(other.handle_) { other.handle_ = Traits::Invalid(); }
    Owner& operator=(Owner&& other) noexcept
    {
        if (this != &other) {
            Reset();
            handle_ = other.handle_;
            other.handle_ = Traits::Invalid();
        }
        return *this;
    }

    Handle Get() const { return handle_; }
    // An owner serves where its handle is asked for. Not of a temporary: the handle would be
    // released at the end of the statement that took it.
    operator Handle() const& { return handle_; }
    operator Handle() const&& = delete;
    bool Valid() const { return handle_ != Traits::Invalid(); }
    explicit operator bool() const { return Valid(); }

    // Releases what it held and takes handle, which may be invalid.
    void Attach(Handle handle)
    {
        Reset();
        handle_ = handle;
        if (Valid()) CountOwned(Traits::kKind, +1);
    }
    // Gives the handle up without releasing it.
    Handle Detach()
    {
        const Handle handle = handle_;
        if (Valid()) CountOwned(Traits::kKind, -1);
        handle_ = Traits::Invalid();
        return handle;
    }
    void Reset()
    {
        if (!Valid()) return;
        Traits::Release(handle_);
        CountOwned(Traits::kKind, -1);
        handle_ = Traits::Invalid();
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    static constexpr OwnedKind kKind = OwnedKind::KernelHandle;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(Handle handle) { CloseHandle(handle); }
};
struct FindHandleTraits {
    using Handle = HANDLE;
    static constexpr OwnedKind kKind = OwnedKind::FindHandle;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(Handle handle) { FindClose(handle); }
};
struct RegistryKeyTraits {
    using Handle = HKEY;
    static constexpr OwnedKind kKind = OwnedKind::RegistryKey;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle handle) { RegCloseKey(handle); }
};
template <typename GdiHandle>
struct GdiObjectTraits {
    using Handle = GdiHandle;
    static constexpr OwnedKind kKind = OwnedKind::GdiObject;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle handle) { DeleteObject(handle); }
};
struct MemoryDcTraits {
    using Handle = HDC;
    static constexpr OwnedKind kKind = OwnedKind::DeviceContext;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle handle) { DeleteDC(handle); }
};
struct MenuTraits {
    using Handle = HMENU;
    static constexpr OwnedKind kKind = OwnedKind::UserObject;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle handle) { DestroyMenu(handle); }
};

// Disposes of an image through the GDI+ loaded at start-up.
void DisposeGdiplusImage(Gdiplus::GpImage* image);
struct GdiplusImageTraits {
    using Handle = Gdiplus::GpImage*;
    static constexpr OwnedKind kKind = OwnedKind::GdiObject;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle handle) { DisposeGdiplusImage(handle); }
};

// Events and threads are null when they could not be made, not INVALID_HANDLE_VALUE as a file is.
// They are kernel handles and are counted as such.
struct NullKernelHandleTraits {
    using Handle = HANDLE;
    static constexpr OwnedKind kKind = OwnedKind::KernelHandle;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle handle) { CloseHandle(handle); }
};

using FileHandle = Owner<KernelHandleTraits>;       // CreateFileW
using EventHandle = Owner<NullKernelHandleTraits>;  // CreateEventW
using ThreadHandle = Owner<NullKernelHandleTraits>; // CreateThread, _beginthreadex
using FindHandle = Owner<FindHandleTraits>;         // FindFirstFileW
using RegistryKey = Owner<RegistryKeyTraits>;       // RegOpenKeyExW, RegCreateKeyExW
template <typename GdiHandle>
using GdiObject = Owner<GdiObjectTraits<GdiHandle>>;  // bitmaps, fonts, palettes
using MemoryDc = Owner<MemoryDcTraits>;             // CreateCompatibleDC
using Menu = Owner<MenuTraits>;                     // CreatePopupMenu
using GdiplusImage = Owner<GdiplusImageTraits>;     // GdipLoadImageFromStream

// A device context from GetDC, released to its window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window))
    {
        if (dc_) CountOwned(OwnedKind::DeviceContext, +1);
    }
    ~WindowDc()
    {
        if (!dc_) return;
        ReleaseDC(window_, dc_);
        CountOwned(OwnedKind::DeviceContext, -1);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a device context and puts back what it replaced. Declare it after the
// owner of the object, so that the object is deselected before it is deleted.
class SelectionGuard {
public:
    SelectionGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~SelectionGuard()
    {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A COM interface pointer, released once.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    explicit ComPointer(Interface* pointer) { Attach(pointer); }
    ~ComPointer() { Reset(); }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    // The reference moves on with its count; the pointer moved from is left empty.
    ComPointer(ComPointer&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
    ComPointer& operator=(ComPointer&& other) noexcept
    {
        if (this != &other) {
            Reset();
            pointer_ = other.pointer_;
            other.pointer_ = nullptr;
        }
        return *this;
    }

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    void Attach(Interface* pointer)
    {
        Reset();
        pointer_ = pointer;
        if (pointer_) CountOwned(OwnedKind::ComObject, +1);
    }
    Interface* Detach()
    {
        Interface* pointer = pointer_;
        if (pointer_) CountOwned(OwnedKind::ComObject, -1);
        pointer_ = nullptr;
        return pointer;
    }
    void Reset()
    {
        if (!pointer_) return;
        pointer_->Release();
        CountOwned(OwnedKind::ComObject, -1);
        pointer_ = nullptr;
    }

private:
    Interface* pointer_ = nullptr;
};
