#include "adjust/balance_commands.h"

#include "adjust/TCVarForm.h"
#include "adjust/TColSplitForm.h"
#include "adjust/TGVarForm.h"
#include "adjust/TRGB_Form.h"
#include "adjust/TShikisouForm.h"
#include "adjust/TYUV_Form.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"

namespace balance_commands {

namespace {

void BackToFront(TMainForm& main)
{
    main.raise();
    main.activateWindow();
}

template <class Form>
void Open(TMainForm& main, bool fullColourOnly)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || (fullColourOnly && child->bitDepth < 16)) return;
    RunToolWindow<Form>(&main, child);
    BackToFront(main);
}

void OpenToneVariation(TMainForm& main, ToneVariation mode)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    {
        TGVarForm form(&main);
        form.Setup(child, mode);
        ShowModal(form);
    }
    BackToFront(main);
}

} // namespace

void RBG1Click(TMainForm& main) { Open<TRGB_Form>(main, false); }
void mYUVClick(TMainForm& main) { Open<TYUV_Form>(main, false); }
void mShikisouClick(TMainForm& main) { Open<TShikisouForm>(main, true); }
void mKyochoClick(TMainForm& main) { Open<TColSplitForm>(main, true); }
void mGVarClick(TMainForm& main) { OpenToneVariation(main, ToneVariation::Gamma); }
void S1Click(TMainForm& main) { OpenToneVariation(main, ToneVariation::Saturation); }
void B1Click(TMainForm& main) { OpenToneVariation(main, ToneVariation::Brightness); }
void C1Click(TMainForm& main) { OpenToneVariation(main, ToneVariation::Contrast); }
void V1Clicky(TMainForm& main) { Open<TCVarForm>(main, false); }

} // namespace balance_commands
