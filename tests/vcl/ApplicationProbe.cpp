// A program run by the application tests: each run takes one message loop, since a
// terminated application stays terminated. Prints what happened, one line each.
//   vcl_application_probe close|hidden|modal
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>

#include <cstdio>
#include <string>

namespace {

// Set by main before the forms are created, because FormCreate already reads it.
std::string mode;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushing after each line gets it to the reader at once, even if the process is ended before
    // it can exit normally.
    std::fflush(stdout);
}

class TfrmOther : public TForm {
public:
    explicit TfrmOther(TComponent* owner) : TForm(owner) {
        quit = new TTimer(this);
        // The timer stays off until the main form's Tick starts it; left on, it would terminate
        // the program in the other modes too.
        quit->SetEnabled(false);
        quit->SetInterval(100);
        quit->OnTimer = Bind(this, &TfrmOther::QuitTimer);
    }
    void QuitTimer(TObject*) {
        quit->SetEnabled(false);
        Application->Terminate();
    }
    TTimer* quit;
};

TfrmOther* frmOther = nullptr;

class TfrmMain : public TForm {
public:
    explicit TfrmMain(TComponent* owner) : TForm(owner) {
        OnCreate = Bind(this, &TfrmMain::FormCreate);
        OnShow = Bind(this, &TfrmMain::FormShow);
        OnClose = Bind(this, &TfrmMain::FormClose);
        tick = new TTimer(this);
        tick->SetInterval(100);
        tick->OnTimer = Bind(this, &TfrmMain::Tick);
    }
    void FormCreate(TObject*);
    void FormShow(TObject*) { say("show"); }
    void FormClose(TObject*, TCloseAction&) { say("close"); }
    void Tick(TObject*) {
        // Switched off first: ShowModal below runs its own message loop, in which this timer would
        // fire again and enter Tick a second time.
        tick->SetEnabled(false);
        if (mode == "modal") {
            // Must come before ShowModal, which does not return until the modal loop has ended.
            frmOther->quit->SetEnabled(true);
            say("modal " + std::to_string(frmOther->ShowModal()));
        } else {
            Close();
        }
    }
    TTimer* tick;
};

TfrmMain* frmMain = nullptr;

void TfrmMain::FormCreate(TObject*) {
    // Answers whether CreateForm stores the pointer before OnCreate runs.
    say(std::string("create, reference set: ") + (frmMain == this ? "yes" : "no"));
    if (mode == "hidden") Application->Terminate();
}

}  // namespace

int main(int argc, char** argv) {
    mode = argc > 1 ? argv[1] : "";
    Application->Initialize();
    Application->SetTitle("Probe");
    if (mode == "hidden") Application->SetShowMainForm(false);
    // The order matters: the first form created becomes the main form, and frmOther must exist
    // before Run, since Tick uses it.
    Application->CreateForm(&frmMain);
    Application->CreateForm(&frmOther);
    say(std::string("main form: ") + (Application->MainForm() == frmMain ? "first" : "other"));
    Application->Run();
    say(std::string("run returned, terminated: ") + (Application->Terminated() ? "yes" : "no"));
    return 0;
}
