// ComCtrls.h - common controls: the up-down control and the progress bar.
//
//   udTestSec->SetAssociate(edtTestSec);   // the edit box shows the position
//   udTestSec->SetMin(5); udTestSec->SetMax(30000); udTestSec->SetPosition(30);
#pragma once

#include "vcl/Controls.h"

enum TUDBtnType { btNext, btPrev };

// Up-down arrows; its position is 16 bits, kept within Min..Max (defaults 0..100).
// With an associate, the associate's text follows the position and the position
// follows the text typed into it.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);

    // REQUIRES: the associate outlives this control (create it first).
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* associate);
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    short Position() const;
    void SetPosition(int value);
    // Thousands separators in the associate's text (on by default).
    bool Thousands() const { return thousands_; }
    void SetThousands(bool value) { thousands_ = value; }  // before the window exists

    // Before an arrow changes the position: set the flag false to refuse the change.
    TClosure<TObject*, bool&> OnChanging;
    // After an arrow changed the position (this hides TControl::OnClick).
    TClosure<TObject*, TUDBtnType> OnClick;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& message) override;

private:
    void ShowPosition();

    TWinControl* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    short position_ = 0;
    bool thousands_ = true;
};

// A progress bar from Min to Max (defaults 0..100); Position stays within them.
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Position() const { return position_; }
    void SetPosition(int value);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool value) { smooth_ = value; }  // before the window exists

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;

private:
    void ShowState();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    bool smooth_ = false;
};
