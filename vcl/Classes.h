// Classes.h - the base classes of the library: TObject, TPersistent, TComponent,
// closures (TNotifyEvent), small sets, string lists and TThread.
//
//   TNotifyEvent ev = Bind(this, &TfrmMain::Button1Click);
//   Button1->OnClick = ev;            // events are public closure members
//   if (Button1->OnClick == ev) ...   // closures compare by object and method
//
// Objects whose creation ends after their constructor (a form's OnCreate, a thread
// created running) are made with Create<T>(args...), which runs AfterConstruction.
#pragma once

#include "vcl/Handle.h"
#include "vcl/SysUtils.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// A window message as the controls see it: the result is written by the handler.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

// Set<E>: a set of enumeration values (0 to 63), as in ComponentState().Contains(csDestroying).
template <typename E>
class Set {
public:
    Set() = default;
    Set(std::initializer_list<E> items) {
        for (E e : items) *this << e;
    }
    bool Contains(E e) const { return (bits_ >> static_cast<unsigned>(e)) & 1u; }
    bool Empty() const { return bits_ == 0; }
    Set& operator<<(E e) {
        bits_ |= std::uint64_t(1) << static_cast<unsigned>(e);
        return *this;
    }
    Set& operator>>(E e) {
        bits_ &= ~(std::uint64_t(1) << static_cast<unsigned>(e));
        return *this;
    }
    friend bool operator==(const Set& a, const Set& b) { return a.bits_ == b.bits_; }
    friend bool operator!=(const Set& a, const Set& b) { return a.bits_ != b.bits_; }

private:
    std::uint64_t bits_ = 0;
};

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The unqualified C++ class name ("TfrmPellamMain"), read from the type information,
    // so a derived class has it without overriding. Forms use it as their window class.
    virtual AnsiString ClassName() const;

    // Runs once the most derived constructor has finished (see Create<T>).
    virtual void AfterConstruction() {}
};

// Constructs a T and runs its AfterConstruction step.
template <class T, class... Args>
T* Create(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

// TClosure<Args...>: an object and one of its member functions, copyable, comparable
// and callable; empty when default-constructed.
template <typename... Args>
class TClosure {
public:
    TClosure() = default;
    template <class T, class U>
    TClosure(T* object, void (U::*method)(Args...)) : object_(static_cast<U*>(object)), invoke_(&call<U>) {
        static_assert(sizeof method <= sizeof method_, "member function pointer too large");
        std::memcpy(method_, &method, sizeof method);
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    // REQUIRES: not empty.
    void operator()(Args... args) const { invoke_(object_, method_, std::forward<Args>(args)...); }
    void* Object() const { return object_; }

    friend bool operator==(const TClosure& a, const TClosure& b) {
        return a.object_ == b.object_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.method_, b.method_, sizeof a.method_) == 0;
    }
    friend bool operator!=(const TClosure& a, const TClosure& b) { return !(a == b); }

private:
    using Invoker = void (*)(void*, const unsigned char*, Args...);
    template <class U>
    static void call(void* object, const unsigned char* stored, Args... args) {
        void (U::*method)(Args...);
        std::memcpy(&method, stored, sizeof method);
        (static_cast<U*>(object)->*method)(std::forward<Args>(args)...);
    }

    void* object_ = nullptr;
    Invoker invoke_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
};

template <class T, class U, class... Args>
TClosure<Args...> Bind(T* object, void (U::*method)(Args...)) {
    return TClosure<Args...>(object, method);
}

using TNotifyEvent = TClosure<TObject*>;
using TThreadMethod = TClosure<>;

// An object whose state can be copied from another with Assign.
class TPersistent : public TObject {
public:
    // Copies `source` into this object; raises EConvertError
    // "Cannot assign a <source> to a <this>" when neither side knows the other.
    virtual void Assign(TPersistent* source);

protected:
    // Copies this object into `dest`; the default raises the conversion error.
    virtual void AssignTo(TPersistent* dest);

private:
    [[noreturn]] void AssignError(TPersistent* source);
};

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = Set<TComponentStateItem>;

// A component belongs to its owner, which deletes what it owns, the last created first.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    virtual void SetName(const AnsiString& name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    TComponentState ComponentState() const { return state_; }
    // Marks this component and what it owns as being designed.
    void SetDesigning(bool designing);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    // The owned component of that name (case-insensitive), or null.
    TComponent* FindComponent(const AnsiString& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // Published values that nothing in this library acts on (a control's Anchors, its
    // PopupMenu, the names of its event handlers, ...), by property name, in the text
    // form a form file holds them; empty when never set.
    AnsiString StoredValue(const AnsiString& name) const;
    void SetStoredValue(const AnsiString& name, const AnsiString& value);

protected:
    // Reading from a form file has ended: clears csLoading. Overrides call it first.
    virtual void Loaded();
    // Marks this component and everything it owns csDestroying; destructors call it first.
    void Destroying();
    // Deletes the owned components, the last one first.
    void DestroyComponents();

private:
    friend class TReader;  // sets csLoading while it reads a form file

    TComponent* owner_ = nullptr;
    AnsiString name_;
    int tag_ = 0;
    TComponentState state_;
    std::vector<TComponent*> components_;
    std::map<std::string, AnsiString> storedValues_;
};

// A list of strings; TStringList keeps them, a memo's Lines keep them in its window.
class TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual AnsiString Strings(int index) const = 0;  // REQUIRES: 0 <= index < Count()
    virtual int Add(const AnsiString& s) = 0;         // returns the index of the new line
    virtual void Clear() = 0;
    // All lines, each followed by CR LF.
    virtual AnsiString Text() const;
    void Assign(TPersistent* source) override;
};

class TStringList : public TStrings {
public:
    int Count() const override { return static_cast<int>(items_.size()); }
    AnsiString Strings(int index) const override { return items_.at(static_cast<size_t>(index)); }
    int Add(const AnsiString& s) override;
    void Clear() override { items_.clear(); }

private:
    std::vector<AnsiString> items_;
};

// A sequence of bytes read and written at a position.
class TStream : public TObject {
public:
    // Reads up to `count` bytes; returns how many were read (0 at the end).
    virtual long Read(void* buffer, long count) = 0;
    virtual long Write(const void* buffer, long count) = 0;
    // Moves to `offset` from soFromBeginning, soFromCurrent or soFromEnd; returns the new position.
    virtual long long Seek(long long offset, int origin) = 0;
    long long Position() { return Seek(0, soFromCurrent); }
    long long Size();

    static constexpr int soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2;
};

// A stream over a growing block of memory; writing past the end extends it.
class TMemoryStream : public TStream {
public:
    long Read(void* buffer, long count) override;
    long Write(const void* buffer, long count) override;
    long long Seek(long long offset, int origin) override;
    const char* Memory() const { return data_.data(); }
    void Clear();

private:
    std::vector<char> data_;
    size_t position_ = 0;
};

constexpr unsigned short fmCreate = 0xFFFF;
constexpr unsigned short fmOpenRead = 0x0000, fmOpenWrite = 0x0001, fmOpenReadWrite = 0x0002;
constexpr unsigned short fmShareDenyWrite = 0x0020, fmShareDenyNone = 0x0040;

class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file as a stream: fmCreate makes a new empty file, else fmOpenRead, fmOpenWrite or
// fmOpenReadWrite, or-ed with a share mode, open an existing one. Raises EFOpenError
// ("Cannot open file "<name>". <reason>", "Cannot create ...") when that fails.
//
//   TFileStream stream(path, fmOpenRead);
//   char head[8];
//   if (stream.Read(head, 8) != 8) ...;
class TFileStream : public TStream {
public:
    TFileStream(const AnsiString& fileName, unsigned short mode);
    long Read(void* buffer, long count) override;
    long Write(const void* buffer, long count) override;
    long long Seek(long long offset, int origin) override;

private:
    vcl::unique_hfile file_;
};

// TThread: Execute runs on a thread of its own. Synchronize runs a call on the main
// thread (the one that started the program) and waits for it.
//
// Cancelling: CancelSynchronize() makes the pending and all later Synchronize calls made
// through this object, or from this thread's Execute, return without running, so that
// the main thread can stop and wait for a worker that waits for it (other threads:
// TSynchronizeCancelScope).
class TThread : public TObject {
public:
    // A thread created running starts when made with Create<T>(false) (after the derived
    // constructor); made with plain new it waits for Start().
    explicit TThread(bool createSuspended);
    // REQUIRES: the thread was never started, or has finished, or its Execute no longer
    // uses members of derived classes (they are gone by now). Waits for a started thread.
    ~TThread() override;

    void AfterConstruction() override;
    void Start();  // starts a thread created suspended; no effect once started
    void Resume() { Start(); }
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Waits until Execute has returned; on the main thread it runs Synchronize calls
    // meanwhile. Returns ReturnValue().
    int WaitFor();
    bool Finished() const { return finished_; }
    bool FreeOnTerminate() const { return freeOnTerminate_; }
    void SetFreeOnTerminate(bool value) { freeOnTerminate_ = value; }
    int ReturnValue() const { return returnValue_; }
    HANDLE Handle() const { return thread_.get(); }
    DWORD ThreadID() const { return threadId_; }
    // The exception that ended Execute, if any.
    std::exception_ptr FatalException() const { return fatalException_; }

    // Runs `method` on the main thread and returns when it has run; an exception it
    // raises is raised again here. On the main thread it runs at once. Once cancelled
    // (this object or the calling TThread) it returns without running; a call that the
    // main thread is already running when the cancel comes finishes there after this
    // returned, so what it uses must not live on the caller's stack.
    void Synchronize(TThreadMethod method);
    // The same for any call, cancelled only through the calling TThread.
    static void Synchronize(const std::function<void()>& call);
    void CancelSynchronize();
    bool SynchronizeCancelled() const;

    // Runs the Synchronize calls waiting for the main thread; returns true when it ran one.
    // Every message loop does this through the library's hidden window.
    static bool CheckSynchronize();
    static bool IsMainThread();

protected:
    virtual void Execute() = 0;
    void SetReturnValue(int value) { returnValue_ = value; }

private:
    static DWORD WINAPI ThreadProc(void* self);
    static void SynchronizeWith(HANDLE cancel, const std::function<void()>& call);

    bool createSuspended_;
    std::atomic<bool> started_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    bool freeOnTerminate_ = false;
    int returnValue_ = 0;
    vcl::unique_handle thread_;
    DWORD threadId_ = 0;
    vcl::unique_handle cancel_;  // manual-reset: set by CancelSynchronize
    std::exception_ptr fatalException_;
};

// While it lives, the Synchronize calls of the thread that made it also return without
// running once `cancelEvent` (a manual-reset event) is set: the cancel of a worker that is
// not a TThread. A TThread's Execute runs inside one for its own CancelSynchronize.
class TSynchronizeCancelScope {
public:
    explicit TSynchronizeCancelScope(HANDLE cancelEvent);
    ~TSynchronizeCancelScope();
    TSynchronizeCancelScope(const TSynchronizeCancelScope&) = delete;
    TSynchronizeCancelScope& operator=(const TSynchronizeCancelScope&) = delete;

private:
    HANDLE previous_;
};

// Reports the exception being handled through the exception display; call it inside a
// catch block at a window procedure, timer or thread boundary. The application installs
// the display (Forms does); without one an exception ends the program, as nothing
// could report it.
void HandleException(TObject* sender);
using TExceptionDisplay = void (*)(TObject* sender);
TExceptionDisplay SetExceptionDisplay(TExceptionDisplay display);  // null: none; returns the previous one

// A hidden message-only window of the calling thread whose messages go to `method`
// (what the timers and the application use). Unhandled messages: leave Result 0 and
// call DefWindowProc through Default().
class TUtilWindow {
public:
    explicit TUtilWindow(TClosure<TMessage&> method);
    TUtilWindow(const TUtilWindow&) = delete;
    TUtilWindow& operator=(const TUtilWindow&) = delete;
    HWND Handle() const { return window_.get(); }
    // The default handling of a message (DefWindowProc).
    void Default(TMessage& message) const;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    TClosure<TMessage&> method_;
    vcl::unique_hwnd window_;
};
