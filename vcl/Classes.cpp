/*
 * Implements object ownership, string lists, streams, hidden windows and worker threads.
 * Components form a tree in which owner and child point at each other, and InsertComponent and
 * RemoveComponent keep both sides in step. A worker's Synchronize call goes into one shared queue,
 * which the main thread empties from its message loop or while it waits in WaitFor; the worker
 * sleeps until the call is done or cancelled. Exceptions are caught at thread and window procedure
 * boundaries, then stored, passed back to the caller or given to the exception display.
 */
#include "vcl/Classes.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <typeinfo>

// ---- TObject, TPersistent ----

AnsiString TObject::ClassName() const {
    // typeid on *this gives the dynamic type, but inside a constructor or destructor only the
    // class at that stage. The demangled buffer comes from malloc, so it needs free, which accepts
    // null as well.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    // Drop the namespaces: the name after the last "::" outside template arguments.
    size_t start = 0;
    // Counts open angle brackets so that a "::" inside template arguments is passed over:
    // "ns::Box<a::B>" yields "Box<a::B>".
    int depth = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == ':' && full[i + 1] == ':') start = i + 2;
    }
    return AnsiString(full.substr(start));
}

// The target's class gets the first try by overriding Assign, then the source's by overriding
// AssignTo. If neither does, the default AssignTo calls back to the target, so the error can name
// both classes.
void TPersistent::Assign(TPersistent* source) {
    if (!source) AssignError(nullptr);
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) {
    dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* source) {
    AnsiString sourceName = source ? source->ClassName() : AnsiString("nil");
    throw EConvertError(AnsiString().sprintf("Cannot assign a %s to a %s", sourceName.c_str(), ClassName().c_str()));
}

// ---- TComponent ----

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

// Marks the whole subtree before anything is deleted, so children can see csDestroying in their
// destructors. The owner's list is updated last. Parts of derived classes are already gone here.
TComponent::~TComponent() {
    Destroying();
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetDesigning(bool designing) {
    if (designing)
        state_ << csDesigning;
    else
        state_ >> csDesigning;
    for (TComponent* c : components_) c->SetDesigning(designing);
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    // Components without a name hold an empty string, so an empty search would otherwise match the
    // first of them.
    if (name.IsEmpty()) return nullptr;
    for (TComponent* c : components_)
        if (lstrcmpiA(c->Name().c_str(), name.c_str()) == 0) return c;
    return nullptr;
}

// Moves the component if it already has an owner, so it is never in two lists and is deleted once.
// A designing owner passes its state on; another owner leaves the component's state as it is.
void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    if (state_.Contains(csDesigning)) component->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* component) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (*it == component) {
            components_.erase(it);
            component->owner_ = nullptr;
            return;
        }
    }
}

AnsiString TComponent::StoredValue(const AnsiString& name) const {
    const auto found = storedValues_.find(name.str());
    return found == storedValues_.end() ? AnsiString() : found->second;
}

void TComponent::SetStoredValue(const AnsiString& name, const AnsiString& value) {
    // An empty value removes the entry, which reads back the same as one never set.
    if (value.IsEmpty())
        storedValues_.erase(name.str());
    else
        storedValues_[name.str()] = value;
}

void TComponent::Loaded() {
    state_ >> csLoading;
}

void TComponent::Destroying() {
    // A marked component is skipped along with its subtree, so the nested destructors don't walk
    // it again.
    if (state_.Contains(csDestroying)) return;
    state_ << csDestroying;
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Unlinking first clears the child's owner, so its destructor doesn't come back to this
        // list. Reading the last element afresh each time also copes with a child whose destructor
        // deletes a sibling.
        RemoveComponent(last);
        delete last;
    }
}

// ---- TStrings ----

AnsiString TStrings::Text() const {
    AnsiString text;
    for (int i = 0; i < Count(); ++i) text += Strings(i) + "\r\n";
    return text;
}

void TStrings::Assign(TPersistent* source) {
    if (auto* strings = dynamic_cast<TStrings*>(source)) {
        // Clearing first would empty the source when a list is assigned to itself. A null source
        // fails the cast and ends in the base class's conversion error.
        if (strings == this) return;
        Clear();
        for (int i = 0; i < strings->Count(); ++i) Add(strings->Strings(i));
        return;
    }
    TPersistent::Assign(source);
}

int TStringList::Add(const AnsiString& s) {
    items_.push_back(s);
    return Count() - 1;
}

// ---- The exception display ----

namespace {
std::atomic<TExceptionDisplay> exceptionDisplay{nullptr};
}

TExceptionDisplay SetExceptionDisplay(TExceptionDisplay display) {
    return exceptionDisplay.exchange(display);
}

void HandleException(TObject* sender) {
    if (TExceptionDisplay display = exceptionDisplay)
        display(sender);
    else if (std::current_exception())
        std::terminate();
}

// ---- TUtilWindow ----

TUtilWindow::TUtilWindow(TClosure<TMessage&> method) : method_(method) {
    // A static local is initialised once, even with several threads, so the window class is
    // registered for the first window and shared by later ones.
    static const char* className = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TPUtilWindow";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    // Passes this object to Proc through the creation parameters. Messages such as WM_CREATE reach
    // method_ before CreateWindowExA returns, so method_ has to be set already.
    window_.reset(
        CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), this));
    if (!window_) throw Exception("cannot create a hidden window");
}

void TUtilWindow::Default(TMessage& message) const {
    message.Result = DefWindowProcA(window_.get(), message.Msg, message.WParam, message.LParam);
}

LRESULT CALLBACK TUtilWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The user data is null until WM_NCCREATE stores the object, and is cleared at WM_NCDESTROY.
    // Messages outside that span, and those two themselves, get the default handling and never
    // reach method_.
    auto* self = reinterpret_cast<TUtilWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self && msg == WM_NCCREATE) {
        self = static_cast<TUtilWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (msg == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    if (!self || msg == WM_NCCREATE || msg == WM_NCDESTROY) return DefWindowProcA(hwnd, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    // A C++ exception must not pass through the system code that called this procedure. After one,
    // the Result written so far is returned, 0 if none was.
    try {
        self->method_(message);
    } catch (...) {
        HandleException(nullptr);
    }
    return message.Result;
}

// ---- TThread and the main thread's queue of Synchronize calls ----

namespace {

constexpr UINT WM_SYNCHRONIZE = WM_APP + 1;

// Held by shared_ptr in both the queue and the waiting thread, since a cancelled caller may leave
// while the main thread is still running the call.
struct SyncCall {
    std::function<void()> call;
    vcl::unique_handle done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    std::exception_ptr error;
};

// The queue and the hidden window that makes every message loop of the main thread
// run it. Built during static initialisation, which runs on the main thread.
class Synchronizer {
public:
    Synchronizer() : window_(Bind(this, &Synchronizer::WindowMethod)) {}

    bool IsMainThread() const { return GetCurrentThreadId() == mainThreadId_; }
    HANDLE Pending() const { return pending_.get(); }

    void Push(const std::shared_ptr<SyncCall>& call) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(call);
        }
        // Two wake-ups for two kinds of waiting: the event for a main thread blocked in WaitFor,
        // the message for one in a message loop. The call is queued before either, so whoever
        // wakes finds it.
        SetEvent(pending_.get());
        PostMessageA(window_.Handle(), WM_SYNCHRONIZE, 0, 0);
    }

    // Takes a call back that has not started; false when the main thread has it.
    bool Withdraw(const std::shared_ptr<SyncCall>& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (*it == call) {
                queue_.erase(it);
                return true;
            }
        }
        return false;
    }

    bool RunPending() {
        bool ran = false;
        for (;;) {
            std::shared_ptr<SyncCall> call;
            {
                // The lock covers only the removal. While the call runs, other threads can queue
                // more, and the call itself may enter RunPending again without a deadlock.
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty()) break;
                call = queue_.front();
                queue_.pop_front();
            }
            try {
                call->call();
            } catch (...) {
                // Stored before the event is set, so the waiting thread sees the error as soon as
                // it wakes.
                call->error = std::current_exception();
            }
            SetEvent(call->done.get());
            ran = true;
        }
        return ran;
    }

private:
    void WindowMethod(TMessage& message) {
        if (message.Msg == WM_SYNCHRONIZE)
            RunPending();
        else
            window_.Default(message);
    }

    DWORD mainThreadId_ = GetCurrentThreadId();
    std::mutex mutex_;
    std::deque<std::shared_ptr<SyncCall>> queue_;
    // Auto-reset, so several pushes may merge into one signal. That is enough because RunPending
    // goes on until the queue is empty.
    vcl::unique_handle pending_{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    // Declared last because members are built in this order, and creating the window already sends
    // messages to WindowMethod.
    TUtilWindow window_;
};

Synchronizer synchronizer;

// The cancel event of this thread's Synchronize calls (TSynchronizeCancelScope).
thread_local HANDLE currentCancel = nullptr;

}  // namespace

// Remembers the outer scope's event so that scopes can nest; they must end in reverse order on the
// thread that made them.
TSynchronizeCancelScope::TSynchronizeCancelScope(HANDLE cancelEvent) : previous_(currentCancel) {
    currentCancel = cancelEvent;
}

TSynchronizeCancelScope::~TSynchronizeCancelScope() {
    currentCancel = previous_;
}

TThread::TThread(bool createSuspended)
    : createSuspended_(createSuspended), cancel_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

TThread::~TThread() {
    // A thread deleting its own object must not wait for itself. Terminate only sets a flag, so
    // the wait lasts until Execute notices it and returns.
    if (started_ && !finished_ && GetCurrentThreadId() != threadId_) {
        Terminate();
        WaitFor();
    }
}

void TThread::AfterConstruction() {
    if (!createSuspended_) Start();
}

void TThread::Start() {
    // The exchange lets a single caller through, even when several threads call Start together.
    if (started_.exchange(true)) return;
    // Created suspended so that the handle and id are stored before the thread can
    // finish and free this object.
    thread_.reset(CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &threadId_));
    if (!thread_) throw Exception(AnsiString().sprintf("Thread creation error (%lu)", GetLastError()));
    ResumeThread(thread_.get());
}

DWORD WINAPI TThread::ThreadProc(void* param) {
    auto* self = static_cast<TThread*>(param);
    {
        // Its block ends before the object can be deleted, since the scope refers to an event the
        // object owns.
        TSynchronizeCancelScope cancel(self->cancel_.get());
        try {
            self->Execute();
        } catch (...) {
            self->fatalException_ = std::current_exception();
        }
    }
    // Both values are copied before finished_ is set, because from then on the destructor no
    // longer waits and another thread may delete the object. It also lets the delete below run
    // without waiting.
    const DWORD result = static_cast<DWORD>(self->returnValue_);
    const bool freeSelf = self->freeOnTerminate_;
    self->finished_ = true;
    if (freeSelf) delete self;
    return result;
}

int TThread::WaitFor() {
    if (!thread_) return returnValue_;
    if (IsMainThread()) {
        // The thread handle comes first, so WAIT_OBJECT_0 means the thread has ended; a signal
        // from the queue runs the calls and waits again. Without this, a worker inside Synchronize
        // and the main thread would wait for each other. Window messages are not dispatched here.
        HANDLE handles[] = {thread_.get(), synchronizer.Pending()};
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) CheckSynchronize();
    } else {
        WaitForSingleObject(thread_.get(), INFINITE);
    }
    return returnValue_;
}

void TThread::Synchronize(TThreadMethod method) {
    SynchronizeWith(cancel_.get(), [method] { method(); });
}

void TThread::Synchronize(const std::function<void()>& call) {
    SynchronizeWith(nullptr, call);
}

void TThread::CancelSynchronize() {
    SetEvent(cancel_.get());
}

bool TThread::SynchronizeCancelled() const {
    // A zero timeout only polls, and as the event is manual-reset, looking at it doesn't clear it.
    return WaitForSingleObject(cancel_.get(), 0) == WAIT_OBJECT_0;
}

bool TThread::CheckSynchronize() {
    return synchronizer.IsMainThread() && synchronizer.RunPending();
}

bool TThread::IsMainThread() {
    return synchronizer.IsMainThread();
}

void TThread::SynchronizeWith(HANDLE cancel, const std::function<void()>& call) {
    // Queueing from the main thread would make it wait for itself, so the call runs directly.
    // Cancel events are not looked at on this path.
    if (synchronizer.IsMainThread()) {
        call();
        return;
    }
    HANDLE waits[3];
    DWORD count = 0;
    auto call_ = std::make_shared<SyncCall>();
    waits[count++] = call_->done.get();
    for (HANDLE c : {cancel, currentCancel}) {
        // WaitForMultipleObjects rejects duplicate handles. A TThread that calls its own
        // Synchronize from Execute gives the same event twice, so two handles are waited on, not
        // three.
        if (!c || (count == 2 && waits[1] == c)) continue;
        // Already cancelled: returns before anything is queued.
        if (WaitForSingleObject(c, 0) == WAIT_OBJECT_0) return;
        waits[count++] = c;
    }
    call_->call = call;
    synchronizer.Push(call_);
    // The done event comes first, so a call that has run counts even when cancelled too.
    if (WaitForMultipleObjects(count, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
        // Cancelled: a call still queued never runs; one already running finishes on
        // the main thread without this thread waiting for it.
        synchronizer.Withdraw(call_);
        return;
    }
    if (call_->error) std::rethrow_exception(call_->error);
}

long long TStream::Size() {
    // Finds the size by moving to the end and back, so the position is unchanged afterwards if the
    // seeks succeed.
    const long long here = Position();
    const long long size = Seek(0, soFromEnd);
    Seek(here, soFromBeginning);
    return size;
}

long TMemoryStream::Read(void* buffer, long count) {
    // Seek may have left the position past the end; this test also keeps the subtraction below
    // from wrapping around.
    if (count <= 0 || position_ >= data_.size()) return 0;
    const size_t n = std::min(static_cast<size_t>(count), data_.size() - position_);
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return static_cast<long>(n);
}

long TMemoryStream::Write(const void* buffer, long count) {
    if (count <= 0) return 0;
    const size_t end = position_ + static_cast<size_t>(count);
    // Writing after a seek past the end fills the gap with zeros: 4 bytes held, position 6 and 2
    // bytes written make 8, with bytes 4 and 5 zero.
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

long long TMemoryStream::Seek(long long offset, int origin) {
    const long long base = origin == soFromBeginning ? 0
                           : origin == soFromCurrent ? static_cast<long long>(position_)
                                                     : static_cast<long long>(data_.size());
    // A target before the start fails and leaves the position alone. One past the end is accepted,
    // and memory grows only at the next Write.
    if (base + offset < 0) return -1;
    position_ = static_cast<size_t>(base + offset);
    return base + offset;
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

TFileStream::TFileStream(const AnsiString& fileName, unsigned short mode) {
    // fmCreate has all its bits set, so the masks below would find share flags in it. It is
    // compared as a whole and overrides both access and sharing.
    const bool create = mode == fmCreate;
    const DWORD access = (mode & 3) == fmOpenRead    ? GENERIC_READ
                         : (mode & 3) == fmOpenWrite ? GENERIC_WRITE
                                                     : GENERIC_READ | GENERIC_WRITE;
    // A share value of 0 keeps other opens out. fmOpenRead with fmShareDenyWrite is 0x0020: read
    // access here, and others may only read.
    const DWORD share = (mode & fmShareDenyNone)    ? FILE_SHARE_READ | FILE_SHARE_WRITE
                        : (mode & fmShareDenyWrite) ? FILE_SHARE_READ
                                                    : 0;
    file_.reset(CreateFileA(fileName.c_str(), create ? GENERIC_READ | GENERIC_WRITE : access, create ? 0 : share,
                            nullptr, create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_)
        throw EFOpenError(AnsiString("Cannot ") + (create ? "create" : "open") + " file \"" + fileName + "\". " +
                          SysErrorMessage(GetLastError()));
}

long TFileStream::Read(void* buffer, long count) {
    DWORD done = 0;
    // A failed read returns 0, just as the end of the file does, so callers can't tell them apart
    // by the result.
    if (count <= 0 || !ReadFile(file_.get(), buffer, static_cast<DWORD>(count), &done, nullptr)) return 0;
    return static_cast<long>(done);
}

long TFileStream::Write(const void* buffer, long count) {
    DWORD done = 0;
    if (count <= 0 || !WriteFile(file_.get(), buffer, static_cast<DWORD>(count), &done, nullptr)) return 0;
    return static_cast<long>(done);
}

long long TFileStream::Seek(long long offset, int origin) {
    LARGE_INTEGER move, position{};
    move.QuadPart = offset;
    // The origin goes through unchanged, as soFromBeginning, soFromCurrent and soFromEnd (0, 1, 2)
    // equal FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (!SetFilePointerEx(file_.get(), move, &position, static_cast<DWORD>(origin))) return -1;
    return position.QuadPart;
}
