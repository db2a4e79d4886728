/*
 * Checks the basic classes that the rest of the vcl library builds on: closures, assignment
 * between objects, component ownership, string lists, threads and the exception display. Small
 * helper classes record what happens to them, and the tests compare those records with the
 * expected order. Destruction is logged in one shared list, so a test that reads it clears it
 * first. The thread tests wait for the worker before they look at its results, and that wait also
 * runs the calls the worker sends to the main thread. The exception display is a global setting,
 * which its test puts back at the end.
 */
#include <vcl/Classes.h>
#include <vcl/Graphics.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// ---- closures ----

struct Receiver : TObject {
    // The order of the entries is the order in which the handlers ran.
    std::vector<std::string> calls;
    void First(TObject*) { calls.push_back("first"); }
    void Second(TObject*) { calls.push_back("second"); }
    void Count(int& n) { ++n; }
};

// Adds nothing of its own; it lets a test bind a method of the base class through a pointer to a
// derived object.
struct DerivedReceiver : Receiver {};

TEST(Closure, ComparesByObjectAndMethod) {
    Receiver a, b;
    TNotifyEvent empty;
    // A closure with nothing bound counts as false, which is how a caller can tell that no handler
    // is set.
    EXPECT_FALSE(empty);
    TNotifyEvent first = Bind(&a, &Receiver::First);
    EXPECT_TRUE(first);
    EXPECT_EQ(first, Bind(&a, &Receiver::First));
    EXPECT_NE(first, Bind(&b, &Receiver::First));
    EXPECT_NE(first, Bind(&a, &Receiver::Second));
    EXPECT_NE(first, empty);

    TNotifyEvent copy = first;
    EXPECT_EQ(copy, first);
    // Rebinding the copy leaves the closure it was copied from alone.
    copy = Bind(&a, &Receiver::Second);
    EXPECT_NE(copy, first);
}

TEST(Closure, CallsTheBoundObjectAndKeepsAPreviousHandler) {
    Receiver a;
    DerivedReceiver d;
    TNotifyEvent saved = Bind(&a, &Receiver::First);
    TNotifyEvent current = Bind(&d, &Receiver::Second);  // a base-class method through a derived object
    current(nullptr);
    saved(nullptr);
    EXPECT_THAT(d.calls, ElementsAre("second"));
    EXPECT_THAT(a.calls, ElementsAre("first"));

    TClosure<int&> counter = Bind(&a, &Receiver::Count);
    int n = 0;
    counter(n);
    counter(n);
    EXPECT_EQ(n, 2);  // reference arguments reach the method
}

// ---- TPersistent ----

TEST(Persistent, AssignBetweenUnrelatedClassesRaisesTheConversionError) {
    TFont font;
    TStringList list;
    try {
        font.Assign(&list);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TStringList to a TFont");
    }
    try {
        // A null source is refused with the same kind of error, in which it is called nil.
        font.Assign(nullptr);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TFont");
    }
}

TEST(Persistent, AssignCopiesAKnownClassAndFiresOnChange) {
    TFont source, target;
    source.SetName("Fixedsys");
    source.SetSize(12);
    source.SetStyle({fsBold});
    source.SetColor(clRed);
    int changes = 0;
    struct Counter : TObject {
        // A struct inside a function cannot use that function's local variables, so the counter is
        // reached through a pointer.
        int* n;
        void Changed(TObject*) { ++*n; }
    } counter;
    counter.n = &changes;
    target.OnChange = Bind(&counter, &Counter::Changed);
    target.Assign(&source);
    EXPECT_EQ(target.Name(), "Fixedsys");
    EXPECT_EQ(target.Size(), 12);
    EXPECT_TRUE(target.Style().Contains(fsBold));
    EXPECT_EQ(target.Color(), clRed);
    // Name, size, style and colour all change, but Assign reports them as one change.
    EXPECT_EQ(changes, 1);
}

namespace outer {
// Lies in a namespace so that the test can see the qualifier left out of the class name.
struct TInner : TObject {};
}  // namespace outer

TEST(Object, ClassNameIsTheUnqualifiedClassName) {
    TStringList list;
    outer::TInner inner;
    // Asked through the base type, the object must still give the name of its real class.
    TObject& asBase = list;
    EXPECT_EQ(asBase.ClassName(), "TStringList");
    EXPECT_EQ(inner.ClassName(), "TInner");
}

// ---- TComponent ----

std::vector<std::string> destroyed;

// Writes its name to the log when it is destroyed, with a "+" if it was already marked as being
// destroyed. The watched component is not owned and must still be alive at that moment.
struct Logged : TComponent {
    Logged(TComponent* owner, const char* name, TComponent* watch = nullptr) : TComponent(owner), watch_(watch) {
        SetName(name);
    }
    ~Logged() override {
        std::string entry = Name().str();
        if (ComponentState().Contains(csDestroying)) entry += "+";
        // A sibling not yet freed is already marked as being destroyed.
        if (watch_ && watch_->ComponentState().Contains(csDestroying)) entry += "(watched marked)";
        destroyed.push_back(entry);
    }
    TComponent* watch_;
};

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
    destroyed.clear();
    auto* owner = new Logged(nullptr, "Owner");
    auto* a = new Logged(owner, "A");
    // B watches A, which was created earlier and so is freed later; A is still there when B's
    // destructor looks at it.
    new Logged(owner, "B", a);
    auto* c = new Logged(owner, "C");
    new Logged(c, "C1");
    // C1 belongs to C, so it is not counted here. It is freed as part of C, which puts it before B
    // in the log.
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0), a);
    delete owner;
    // The owner's own destructor body runs first (C++ order); then its components go,
    // the last created first, each one already marked, as is a sibling still alive.
    EXPECT_THAT(destroyed, ElementsAre("Owner", "C+", "C1+", "B+(watched marked)", "A+"));
}

TEST(Component, FindComponentIgnoresCaseAndAFreedComponentLeavesItsOwner) {
    destroyed.clear();
    Logged owner(nullptr, "Owner");
    auto* gauge = new Logged(&owner, "CGauge3");
    EXPECT_EQ(owner.FindComponent("cgauge3"), gauge);
    EXPECT_EQ(owner.FindComponent("CGauge10"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    // Deleting a component directly takes it off its owner's list, so the owner does not free it
    // again when it goes out of scope.
    delete gauge;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("CGauge3"), nullptr);
}

TEST(Component, DesigningReachesOwnedComponentsAndLaterOnes) {
    TComponent owner(nullptr);
    auto* first = new TComponent(&owner);
    // Marks the components already owned; one created later takes the state over from its owner.
    owner.SetDesigning(true);
    auto* later = new TComponent(&owner);
    EXPECT_TRUE(first->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(later->ComponentState().Contains(csDesigning));
}

// ---- strings ----

TEST(StringList, AddsCountsAndAssigns) {
    TStringList a;
    EXPECT_EQ(a.Add("one"), 0);
    EXPECT_EQ(a.Add("two"), 1);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Strings(1), "two");
    // Each line ends with a line break, the last one included.
    EXPECT_EQ(a.Text(), "one\r\ntwo\r\n");
    TStringList b;
    b.Add("old");
    b.Assign(&a);
    EXPECT_EQ(b.Text(), "one\r\ntwo\r\n");
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
}

// ---- TThread ----

class Worker : public TThread {
public:
    // The function given here is the thread's whole work. If a flag is passed, the destructor sets
    // it, so the flag must outlive the object.
    explicit Worker(bool suspended, std::function<void(Worker*)> body, bool* freed = nullptr)
        : TThread(suspended), body_(std::move(body)), freed_(freed) {}
    ~Worker() override {
        if (freed_) *freed_ = true;
    }

protected:
    void Execute() override { body_(this); }

private:
    std::function<void(Worker*)> body_;
    bool* freed_;
};

TEST(Thread, CreatedRunningStartsAndWaitForReturnsItsValue) {
    // The body sets Terminated, so seeing it set after the wait shows that the body really ran.
    std::unique_ptr<Worker> t(Create<Worker>(false, [](Worker* w) { w->Terminate(); }));
    t->WaitFor();
    EXPECT_TRUE(t->Finished());
    EXPECT_TRUE(t->Terminated());
}

TEST(Thread, CreatedSuspendedRunsOnlyAfterStart) {
    std::atomic<bool> ran{false};
    std::unique_ptr<Worker> t(Create<Worker>(true, [&](Worker*) { ran = true; }));
    // Gives a thread that had wrongly started time to show itself.
    Sleep(100);
    EXPECT_FALSE(ran);
    t->Start();
    t->WaitFor();
    EXPECT_TRUE(ran);
}

TEST(Thread, FreeOnTerminateDeletesTheObjectAndAnExceptionIsKept) {
    bool freed = false;
    Worker* t = Create<Worker>(
        true, [](Worker*) {}, &freed);
    // Set while the thread is still suspended, so that it cannot finish first. After Start the
    // object may be gone at any moment, and t must not be used again.
    t->SetFreeOnTerminate(true);
    t->Start();
    // Waits up to 5 seconds (500 times 10 ms) on the flag, because WaitFor would need an object
    // that may already be deleted.
    for (int i = 0; i < 500 && !freed; ++i) Sleep(10);
    EXPECT_TRUE(freed);

    std::unique_ptr<Worker> failing(Create<Worker>(false, [](Worker*) { throw Exception("boom"); }));
    failing->WaitFor();
    // Asserted because rethrowing an empty exception pointer is undefined.
    ASSERT_TRUE(failing->FatalException());
    try {
        std::rethrow_exception(failing->FatalException());
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "boom");
    }
}

TEST(Thread, SynchronizeOnTheMainThreadRunsAtOnce) {
    // Never started: the call comes from the main thread itself, so it must run directly and not
    // wait for another thread.
    Worker never(true, [](Worker*) {});
    bool ran = false;
    never.Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Thread, SynchronizeRunsOnTheMainThreadInOrderAndPassesExceptionsBack) {
    const DWORD mainThread = GetCurrentThreadId();
    std::vector<int> order;
    std::vector<DWORD> threads;
    std::string caught;
    std::unique_ptr<Worker> t(Create<Worker>(false, [&](Worker* w) {
        for (int i = 0; i < 5; ++i)
            w->Synchronize([&, i] {
                // No lock is needed: the main thread alone writes here, and the worker waits for
                // each call to end before it sends the next.
                order.push_back(i);
                threads.push_back(GetCurrentThreadId());
            });
        try {
            // Thrown on the main thread, but caught in the worker, where Synchronize raises it
            // again.
            w->Synchronize([] { throw Exception("from main"); });
        } catch (const Exception& e) {
            caught = e.Message().str();
        }
    }));
    t->WaitFor();  // runs the calls while it waits
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4));
    for (DWORD id : threads) EXPECT_EQ(id, mainThread);
    EXPECT_EQ(caught, "from main");
}

// What the exception display below was given.
TObject* displayedSender = nullptr;
std::string displayedMessage;

// Must be called while an exception is being handled: the bare throw raises that exception again
// to get at its message, and with none active it would end the program.
void recordException(TObject* sender) {
    displayedSender = sender;
    try {
        throw;
    } catch (const Exception& e) {
        displayedMessage = e.Message().str();
    }
}

TEST(ExceptionDisplayDeathTest, HandleExceptionReportsThroughTheInstalledDisplayOrEndsTheProgram) {
    TObject sender;
    const TExceptionDisplay previous = SetExceptionDisplay(recordException);
    try {
        throw Exception("shown");
    } catch (...) {
        HandleException(&sender);
    }
    // With no display installed, an exception that reaches HandleException ends the program, as
    // the death check below expects.
    SetExceptionDisplay(nullptr);
    EXPECT_EQ(displayedSender, &sender);
    EXPECT_EQ(displayedMessage, "shown");

    HandleException(nullptr);  // outside a catch block: nothing to report
    // The statement runs in a child process, so the test itself lives on and can restore the
    // display.
    EXPECT_DEATH(
        {
            try {
                throw Exception("nobody to tell");
            } catch (...) {
                HandleException(nullptr);
            }
        },
        "");
    SetExceptionDisplay(previous);
}

}  // namespace
