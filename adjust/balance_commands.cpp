/*
 * Opens the colour-balance, hue and variation tool windows on the active image window. Every
 * handler goes through one of two helpers: Open, where the commands differ just in form type and
 * depth rule, or OpenToneVariation, where one form serves four commands in different modes. Both
 * helpers look up the active window at the moment of the click and pass it to RunToolCommand.
 * Commands binds the handlers to their buttons and captions.
 */
#include "adjust/balance_commands.h"
#include "base/translate_noop.h"

#include "adjust/TCVarForm.h"
#include "adjust/TColSplitForm.h"
#include "adjust/TGVarForm.h"
#include "adjust/TRGB_Form.h"
#include "adjust/TShikisouForm.h"
#include "adjust/TYUV_Form.h"
#include "app/TMDIChild.h"
#include "app/command_support.h"

namespace balance_commands {

namespace {

// With fullColourOnly set, the limit is 16 bits rather than 24: an 8-bit picture opens nothing,
// while 16 and 24 bits both pass.
template <class Form>
void Open(CommandHost& main, bool fullColourOnly)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || (fullColourOnly && child->bitDepth < 16)) return;
    RunToolCommand<Form>(main, *child);
}

// The form needs the mode as well as the window, hence the RunToolCommand overload that takes a
// setup callback. The callback captures child and mode by reference, so it is valid only while
// this call runs. No depth is refused here.
void OpenToneVariation(CommandHost& main, ToneVariation mode)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    RunToolCommand<TGVarForm>(main, ToolRun::Show, [&](TGVarForm& form) { form.Setup(child, mode); });
}

} // namespace

void RBG1Click(CommandHost& main, QObject*)
{
    Open<TRGB_Form>(main, false);
}
void mYUVClick(CommandHost& main, QObject*)
{
    Open<TYUV_Form>(main, false);
}
void mShikisouClick(CommandHost& main, QObject*)
{
    Open<TShikisouForm>(main, true);
}
void mKyochoClick(CommandHost& main, QObject*)
{
    Open<TColSplitForm>(main, true);
}
void mGVarClick(CommandHost& main, QObject*)
{
    OpenToneVariation(main, ToneVariation::Gamma);
}
void S1Click(CommandHost& main, QObject*)
{
    OpenToneVariation(main, ToneVariation::Saturation);
}
void B1Click(CommandHost& main, QObject*)
{
    OpenToneVariation(main, ToneVariation::Brightness);
}
void C1Click(CommandHost& main, QObject*)
{
    OpenToneVariation(main, ToneVariation::Contrast);
}
void V1Clicky(CommandHost& main, QObject*)
{
    Open<TCVarForm>(main, false);
}

// Designated initialisers must follow the order in which the entry type declares its fields, so a
// new field goes in at its declared place.
CommandTable Commands()
{
    return {
        {.name = "RBG1",
         .caption = QT_TRANSLATE_NOOP("Commands", "ＲＧＢによる色補正(&C)"),
         .tools = {"SpeedButton28"},
         .handler = RBG1Click},
        {.name = "mYUV",
         .caption = QT_TRANSLATE_NOOP("Commands", "ＹＵＶによる色補正(&Y)"),
         .tools = {"SpeedButton29"},
         .handler = mYUVClick},
        {.name = "mShikisou",
         .caption = QT_TRANSLATE_NOOP("Commands", "色相変更(&T)"),
         .tools = {"tb32"},
         .handler = mShikisouClick},
        {.name = "mKyocho",
         .caption = QT_TRANSLATE_NOOP("Commands", "特定色相の強調(&S)"),
         .tools = {"tb21"},
         .handler = mKyochoClick},
        {.name = "mGVar",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｶﾞﾝﾏﾊﾞﾘｴｰｼｮﾝ(&Z)"),
         .tools = {"sbGamma"},
         .handler = mGVarClick},
        {.name = "S1",
         .caption = QT_TRANSLATE_NOOP("Commands", "彩度ﾊﾞﾘｴｰｼｮﾝ(&S)"),
         .tools = {"SpeedButton7"},
         .handler = S1Click},
        {.name = "B1",
         .caption = QT_TRANSLATE_NOOP("Commands", "輝度ﾊﾞﾘｴｰｼｮﾝ(&B)"),
         .tools = {"SpeedButton5"},
         .handler = B1Click},
        {.name = "C1",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｺﾝﾄﾗｽﾄﾊﾞﾘｴｰｼｮﾝ(&C)"),
         .tools = {"SpeedButton6"},
         .handler = C1Click},
        {.name = "V1",
         .caption = QT_TRANSLATE_NOOP("Commands", "ｶﾗｰﾊﾞﾘｴｰｼｮﾝ(&V)"),
         .tools = {"sbYUV"},
         .panel = {"Image5"},
         .handler = V1Clicky},
    };
}

} // namespace balance_commands
