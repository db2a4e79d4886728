// Forms with real windows: events, modal loops, creation parameters, and Synchronize
// calls served by modal loops and message boxes.
#include "support/GuiTest.h"

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using guitest::pumpUntil;
using ::testing::ElementsAre;

// Logs its form events in order and lets the test choose the outcome of a close. The handlers are
// bound in the constructor, so they are in place when Create raises OnCreate afterwards.
class TfrmEvents : public TForm {
public:
    explicit TfrmEvents(TComponent* owner, bool* freed = nullptr) : TForm(owner), freed_(freed) {
        OnCreate = Bind(this, &TfrmEvents::FormCreate);
        OnShow = Bind(this, &TfrmEvents::FormShow);
        OnHide = Bind(this, &TfrmEvents::FormHide);
        OnClose = Bind(this, &TfrmEvents::FormClose);
    }
    ~TfrmEvents() override {
        // The flag belongs to the test and must outlive the form; null means that nobody wants to
        // know.
        if (freed_) *freed_ = true;
    }
    void FormCreate(TObject*) { events.push_back("create"); }
    void FormShow(TObject*) { events.push_back("show"); }
    void FormHide(TObject*) { events.push_back("hide"); }
    void FormClose(TObject*, TCloseAction& action) {
        events.push_back("close");
        // The answer goes back through the reference parameter: the test sets closeAction
        // beforehand and Close acts on it.
        action = closeAction;
    }

    std::vector<std::string> events;
    TCloseAction closeAction = caHide;

private:
    bool* freed_;
};

// A form that adds WS_POPUP and takes another form's window as owner.
class TfrmOwned : public TForm {
public:
    TfrmOwned(TComponent* owner, TForm* ownerForm) : TForm(owner), ownerForm_(ownerForm) {}

protected:
    void CreateParams(TCreateParams& params) override {
        // The base class fills in the parameters first; called last, it could overwrite the
        // changes made below.
        TForm::CreateParams(params);
        params.Style |= WS_POPUP;
        // For a popup window the parent given at creation becomes its owner. Handle() creates the
        // owner's window if there is none yet, so ownerForm_ must be alive at this point.
        params.WndParent = ownerForm_->Handle();
    }

private:
    TForm* ownerForm_;
};

TEST(Form, OnCreateRunsInCreationOnShowOnShowOnCloseOnClose) {
    std::unique_ptr<TfrmEvents> form(Create<TfrmEvents>(nullptr));
    EXPECT_THAT(form->events, ElementsAre("create"));
    EXPECT_FALSE(form->Visible());

    form->Show();
    form->Show();  // already showing: no second OnShow
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_THAT(form->events, ElementsAre("create", "show"));

    // OnClose comes first, because its action decides whether the form hides at all; OnHide
    // follows only then.
    form->Close();
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_FALSE(form->Visible());
    EXPECT_THAT(form->events, ElementsAre("create", "show", "close", "hide"));

    // caNone keeps the form; a close from the window system goes the same way.
    form->closeAction = caNone;
    form->Show();
    // Posted and not sent, so it takes effect only once the loop below runs. The last event is
    // "show" until then, so the condition cannot hold too early.
    PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return form->events.back() == "close"; }));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

TEST(Form, CaFreeDeletesTheFormAfterTheCurrentMessage) {
    bool freed = false;
    // A plain pointer, since caFree makes the form delete itself; a unique_ptr would delete it
    // again.
    auto* form = Create<TfrmEvents>(nullptr, &freed);
    form->closeAction = caFree;
    form->Show();
    form->Close();
    // Close() is still a method of the form, so deletion waits until the message loop runs.
    EXPECT_FALSE(freed);
    EXPECT_TRUE(pumpUntil([&] { return freed; }));
}

TEST(Form, WindowClassIsTheClassNameAndTheOwnerIsTheApplicationWindow) {
    std::unique_ptr<TForm> plain(Create<TForm>(nullptr));
    std::unique_ptr<TfrmOwned> owned(Create<TfrmOwned>(nullptr, plain.get()));
    // The window class takes the name of the C++ class, so a derived form gets a class of its own.
    EXPECT_EQ(guitest::windowClassName(plain->Handle()), "TForm");
    EXPECT_EQ(guitest::windowClassName(owned->Handle()), "TfrmOwned");
    EXPECT_EQ(GetWindow(plain->Handle(), GW_OWNER), Application->Handle());
    EXPECT_EQ(GetWindow(owned->Handle(), GW_OWNER), plain->Handle());
    EXPECT_TRUE(GetWindowLongPtrA(owned->Handle(), GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(GetWindowLongPtrA(plain->Handle(), GWL_STYLE) & WS_POPUP);
    // Leads from a window back to the very object that wraps it.
    EXPECT_EQ(TWinControl::FindControl(owned->Handle()), owned.get());
}

TEST(Form, AWindowDestroyedWithItsOwnerIsForgotten) {
    std::unique_ptr<TForm> plain(Create<TForm>(nullptr));
    std::unique_ptr<TfrmOwned> owned(Create<TfrmOwned>(nullptr, plain.get()));
    const HWND ownedWindow = owned->Handle();
    plain.reset();  // the system destroys the owned window with its owner
    EXPECT_FALSE(IsWindow(ownedWindow));
    // The object outlives its window here. It has to drop the dead handle, or a later use or its
    // destructor would act on a window that is gone.
    EXPECT_FALSE(owned->HandleAllocated());
}

TEST(Form, BorderStyleAndFormStyleGiveTheWindowStyles) {
    struct Case {
        TFormBorderStyle border;
        // Bits in present and exPresent must all be set, those in absent all clear.
        DWORD present, absent, exPresent;
    };
    const Case cases[] = {
        {bsNone, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME, WS_POPUP, 0},
        {bsDialog, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX, WS_EX_DLGMODALFRAME},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TForm> form(Create<TForm>(nullptr));
        form->SetBorderStyle(c.border);
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(form->Handle(), GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(form->Handle(), GWL_EXSTYLE));
        // Compared with the whole mask, because WS_CAPTION is made of two bits and a test for
        // non-zero would accept a plain border.
        EXPECT_EQ(style & c.present, c.present) << "border style " << c.border;
        EXPECT_EQ(style & c.absent, 0u) << "border style " << c.border;
        EXPECT_EQ(exStyle & c.exPresent, c.exPresent) << "border style " << c.border;
    }
    std::unique_ptr<TForm> onTop(Create<TForm>(nullptr));
    // biMaximize is left out, so the maximise box must be missing from the window.
    onTop->SetBorderIcons({biSystemMenu, biMinimize});
    onTop->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(GetWindowLongPtrA(onTop->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongPtrA(onTop->Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
}

TEST(Form, ClientSizeCentringAndMaximising) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->SetBorderStyle(bsSingle);
    // The size is that of the inside; the form has to add its frame and caption to get the size of
    // the window.
    form->SetClientWidth(603);
    form->SetClientHeight(616);
    form->SetPosition(poScreenCenter);
    form->Show();
    RECT client, window;
    GetClientRect(form->Handle(), &client);
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(client.right, 603);
    EXPECT_EQ(client.bottom, 616);
    EXPECT_EQ(form->ClientWidth(), 603);
    // For example, a window 609 wide on a screen 1920 wide starts at (1920 - 609) / 2 = 655,
    // rounded down.
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);

    std::unique_ptr<TForm> maximised(Create<TForm>(nullptr));
    maximised->SetBorderStyle(bsNone);
    maximised->SetWindowState(wsMaximized);
    maximised->Show();
    EXPECT_TRUE(IsZoomed(maximised->Handle()));
    EXPECT_EQ(maximised->WindowState(), wsMaximized);
}

// Counts timer ticks and ends a modal form after a number of them.
struct ModalEnder : TObject {
    TForm* modal = nullptr;
    int ticks = 0;
    // The tick on which the form is ended.
    int endAt = 5;
    bool closeInstead = false;
    bool otherDisabled = false;
    HWND other = nullptr;
    void Tick(TObject*) {
        // Acts on exactly one tick: with endAt at 5, ticks 1 to 4 and any after the fifth are only
        // counted.
        if (++ticks != endAt) return;
        // Looked at while the modal loop runs, because the other form is enabled again by the time
        // ShowModal returns.
        otherDisabled = other && !IsWindowEnabled(other);
        if (closeInstead)
            modal->Close();
        else
            modal->SetModalResult(mrOk);
    }
};

TEST(Form, ShowModalReturnsItsResultWhileAnotherFormsTimerKeepsFiring) {
    // One round ends the form by its modal result, the other by Close(), which must give mrCancel.
    for (bool closeInstead : {false, true}) {
        std::unique_ptr<TfrmEvents> other(Create<TfrmEvents>(nullptr));
        std::unique_ptr<TfrmEvents> modal(Create<TfrmEvents>(nullptr));
        other->Show();
        ModalEnder ender;
        ender.modal = modal.get();
        ender.closeInstead = closeInstead;
        ender.other = other->Handle();
        // The timer belongs to the disabled form, so its ticks show that the modal loop serves the
        // other windows' messages too. other owns and deletes it.
        auto* timer = new TTimer(other.get());
        timer->SetInterval(20);
        timer->OnTimer = Bind(&ender, &ModalEnder::Tick);

        EXPECT_EQ(modal->ShowModal(), closeInstead ? mrCancel : mrOk);
        // No message is handled after the loop ends, so there is no sixth tick.
        EXPECT_EQ(ender.ticks, 5);
        EXPECT_TRUE(ender.otherDisabled);
        EXPECT_TRUE(IsWindowEnabled(other->Handle()));
        EXPECT_FALSE(IsWindowVisible(modal->Handle()));
        // Both ways of ending pass through OnClose and then OnHide.
        EXPECT_THAT(modal->events, ElementsAre("create", "show", "close", "hide"));
    }
}

TEST(Form, ShowModalOfAVisibleFormRaises) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->Show();
    EXPECT_THROW(form->ShowModal(), Exception);
}

// Counts ticks and can be switched to throw, after counting, from inside the timer event.
struct TickCounter : TObject {
    int ticks = 0;
    bool fail = false;
    void Tick(TObject*) {
        ++ticks;
        if (fail) throw Exception("tick failed");
    }
};

TEST(Timer, FiresOnlyWhileEnabledAndReportsItsExceptions) {
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    TickCounter counter;
    timer.OnTimer = Bind(&counter, &TickCounter::Tick);
    timer.SetInterval(30);
    ASSERT_TRUE(pumpUntil([&] { return counter.ticks >= 3; }, 3000));

    timer.SetEnabled(false);
    const int stoppedAt = counter.ticks;
    // 200 ms would hold about six ticks of 30 ms, so a timer still running would be noticed.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(counter.ticks, stoppedAt);

    guitest::ExceptionCatcher catcher;
    counter.fail = true;
    timer.SetEnabled(true);
    ASSERT_TRUE(pumpUntil([&] { return !catcher.messages.empty(); }));
    // The failing timer stays enabled and may throw again, so only the first message is compared.
    EXPECT_EQ(catcher.messages.front(), "tick failed");
}

// ---- Synchronize served by the main thread's loops ----

class Worker : public TThread {
public:
    // The thread is not created suspended, yet body_ is set only after the base class. Execute
    // must therefore not run before the constructor is done; the tests make their workers through
    // Create for this.
    explicit Worker(std::function<void(Worker*)> body) : TThread(false), body_(std::move(body)) {}

protected:
    void Execute() override { body_(this); }

private:
    std::function<void(Worker*)> body_;
};

TEST(Synchronize, RunsInOrderWhileTheMainThreadIsInAModalLoop) {
    const DWORD mainThread = GetCurrentThreadId();
    std::unique_ptr<TForm> modal(Create<TForm>(nullptr));
    std::vector<int> order;
    bool allOnMain = true;
    // The body may refer to the test's locals, because the test waits for the worker before they
    // go out of scope.
    std::unique_ptr<Worker> worker(Create<Worker>([&](Worker* w) {
        for (int i = 0; i < 3; ++i)
            w->Synchronize([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && GetCurrentThreadId() == mainThread;
                // The last call ends the loop. Ending it earlier would leave the remaining calls
                // without a loop to serve them.
                if (i == 2) modal->SetModalResult(mrYes);
            });
    }));
    // Returns only after the third call has set the result, so the calls must be served inside
    // this modal loop.
    EXPECT_EQ(modal->ShowModal(), mrYes);
    worker->WaitFor();
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
    EXPECT_TRUE(allOnMain);
}

TEST(Synchronize, RunsWhileTheMainThreadShowsAMessageBox) {
    bool ran = false;
    std::unique_ptr<Worker> worker(Create<Worker>([&](Worker* w) {
        // Waits until the box is up, so that the call is made while the main thread sits in the
        // box's own loop.
        HWND box = guitest::waitForDialog("sync box");
        if (!box) ADD_FAILURE() << "the message box did not come up within 5 s";
        w->Synchronize([&] {
            ran = true;
            // The worker's call is what closes the box: if it were not served, MessageBox below
            // would not return by itself.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
    }));
    EXPECT_EQ(Application->MessageBox("waiting", "sync box", MB_OK), IDOK);
    worker->WaitFor();
    EXPECT_TRUE(ran);
}

struct Target : TObject {
    std::atomic<int> runs{0};
    void Run() { ++runs; }
};

class Sync : public TThread {  // never started, like a shared synchronising object
public:
    Sync() : TThread(true) {}

protected:
    void Execute() override {}
};

TEST(Synchronize, CancelReleasesWaitingWorkersAndDropsTheirCalls) {
    // A waiting call can be released from two sides: through the object whose Synchronize was
    // called, or through the worker thread that waits in it.
    for (bool cancelSharedObject : {false, true}) {
        Sync sync;
        Target target;
        std::atomic<bool> released{false};
        std::unique_ptr<Worker> worker(Create<Worker>([&](Worker*) {
            sync.Synchronize(Bind(&target, &Target::Run));
            released = true;
            sync.Synchronize(Bind(&target, &Target::Run));  // after the cancel: returns at once
        }));
        Sleep(200);  // the worker now waits for a main thread that serves nothing
        EXPECT_FALSE(released);
        if (cancelSharedObject)
            sync.CancelSynchronize();
        else
            worker->CancelSynchronize();
        // A wait with a limit, so that a worker that stays stuck fails the test here.
        EXPECT_EQ(WaitForSingleObject(worker->Handle(), 5000), WAIT_OBJECT_0) << cancelSharedObject;
        EXPECT_TRUE(released);
        // Runs the loop once the worker has gone, so that a cancelled call still in the queue
        // would get its chance to run and be caught.
        pumpUntil([] { return false; }, 100);
        EXPECT_EQ(target.runs, 0) << "a cancelled call ran";
    }
}

TEST(Synchronize, ACancelScopeReleasesAThreadThatIsNoTThread) {
    Sync sync;
    Target target;
    // A manual-reset event, unset at first. Once set it stays set, so a wait that starts late is
    // released as well.
    vcl::unique_handle cancel(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    std::thread raw([&] {
        // Ties the event to the Synchronize calls this thread makes while the scope lives.
        TSynchronizeCancelScope scope(cancel.get());
        sync.Synchronize(Bind(&target, &Target::Run));
    });
    Sleep(200);
    SetEvent(cancel.get());
    raw.join();  // would hang without the cancel: this thread serves no Synchronize call
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(target.runs, 0);
    // On the main thread the call needs no message loop, and the cancel of the other thread must
    // not stick to the shared object.
    sync.Synchronize(Bind(&target, &Target::Run));  // the main thread itself still runs at once
    EXPECT_EQ(target.runs, 1);
}

TEST(Synchronize, CancelReleasesAWorkerWhoseCallRunsAModalLoop) {
    // The worker's call opens a modal form; inside that loop the main thread cancels the
    // worker and waits for it to end, which must not need the call to finish first.
    std::unique_ptr<TForm> modal(Create<TForm>(nullptr));
    std::unique_ptr<Worker> worker(Create<Worker>([&](Worker* w) { w->Synchronize([&] { modal->ShowModal(); }); }));
    struct Stopper : TObject {
        Worker* worker;
        TForm* modal;
        TTimer* timer;
        // Doubles as the mark for "not ticked yet": the wait below goes on until this value
        // changes.
        DWORD waited = WAIT_FAILED;
        void Tick(TObject*) {
            // Stopped first, so that no second tick repeats the cancel and the wait.
            timer->SetEnabled(false);
            // The worker is blocked in Synchronize until ShowModal returns, and ShowModal is still
            // running beneath this tick. Without the cancel, the wait on the next line would run
            // into its 5 s limit.
            worker->CancelSynchronize();
            waited = WaitForSingleObject(worker->Handle(), 5000);
            // Only now may the modal form end, which lets the worker's call return on the main
            // thread.
            modal->SetModalResult(mrOk);
        }
    } stopper;
    std::unique_ptr<TTimer> timer(new TTimer(nullptr));
    stopper.worker = worker.get();
    stopper.modal = modal.get();
    stopper.timer = timer.get();
    timer->SetInterval(50);
    timer->OnTimer = Bind(&stopper, &Stopper::Tick);
    // This loop takes up the worker's call, which opens the modal form; the timer then ticks
    // inside that inner loop.
    ASSERT_TRUE(pumpUntil([&] { return stopper.waited != WAIT_FAILED; }));
    EXPECT_EQ(stopper.waited, WAIT_OBJECT_0);
    EXPECT_TRUE(worker->Finished());
}

}  // namespace
