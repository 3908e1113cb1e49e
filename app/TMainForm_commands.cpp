// The main window's handlers of the editing commands: each hands over to its tool's command
// function, so the tools keep their logic beside their windows.

#include "app/TMainForm.h"

#include "adjust/balance_commands.h"
#include "adjust/colour_commands.h"
#include "adjust/filter_commands.h"
#include "adjust/tone_commands.h"

// Wires menu entries and buttons to the editing commands and passes each command on, with the main
// window as argument, to a free function in one of four namespaces: colour, tone, filter or
// balance. ConnectToolCommands ties control names to the handlers that take no argument, and a
// triggered control then reaches its tool function through a one-line handler. The handlers with a
// QObject* parameter are not wired by that function. No handler here tests or changes any state,
// so whatever a command requires, such as an open picture, has to be checked in the tool function.
void TMainForm::ConnectToolCommands()
{
    Connect("mRotate", &TMainForm::mRotateClick);
    // Two controls share one handler, so either of them runs the same command. The list holds
    // object names, and a further control for the command only needs its name added here.
    for (const char* name : {"mDither", "SpeedButton34"}) Connect(name, &TMainForm::mDitherClick);
    // The control is named by a plain string, which the compiler cannot check, whereas the member
    // pointer beside it is checked. Renaming a control therefore means changing its string here by
    // hand.
    Connect("tb15", &TMainForm::tb15Click);
    for (const char* name : {"mIncColor", "SpeedButton35"}) Connect(name, &TMainForm::mIncColorClick);
    for (const char* name : {"mReverse", "SpeedButton23"}) Connect(name, &TMainForm::mReverseClick);
    Connect("mMozaic", &TMainForm::mMozaicClick);
    Connect("mEmboss", &TMainForm::mEmbossClick);
    Connect("mRoberts", &TMainForm::mRobertsClick);
    Connect("mLapratian", &TMainForm::mLapratianClick);
    for (const char* name : {"mHistgram", "sbHist"}) Connect(name, &TMainForm::mHistgramClick);
    for (const char* name : {"mHistFunc", "sbHistFunc"}) Connect(name, &TMainForm::mHistFuncClick);
    for (const char* name : {"mScanNoise", "SpeedButton27"}) Connect(name, &TMainForm::mScanNoiseClick);
    Connect("mAutoCustom", &TMainForm::mAutoCustomClick);
    Connect("mMedian", &TMainForm::mMedianClick);
    Connect("tb16", &TMainForm::tb16Click);
    for (const char* name : {"mHQSmall", "SpeedButton3"}) Connect(name, &TMainForm::mHQSmallClick);
    for (const char* name : {"mHQLarge", "SpeedButton4"}) Connect(name, &TMainForm::mHQLargeClick);
    Connect("m54", &TMainForm::m54Click);
    Connect("m43", &TMainForm::m43Click);
    for (const char* name : {"RBG1", "SpeedButton28"}) Connect(name, &TMainForm::RBG1Click);
    for (const char* name : {"mYUV", "SpeedButton29"}) Connect(name, &TMainForm::mYUVClick);
    for (const char* name : {"mShikisou", "tb32"}) Connect(name, &TMainForm::mShikisouClick);
    for (const char* name : {"mKyocho", "tb21"}) Connect(name, &TMainForm::mKyochoClick);
    for (const char* name : {"mGVar", "sbGamma"}) Connect(name, &TMainForm::mGVarClick);
    for (const char* name : {"S1", "SpeedButton7"}) Connect(name, &TMainForm::S1Click);
    for (const char* name : {"B1", "SpeedButton5"}) Connect(name, &TMainForm::B1Click);
    for (const char* name : {"C1", "SpeedButton6"}) Connect(name, &TMainForm::C1Click);
}

// The parameter stays unnamed because the sender is dropped here: the command function gets the
// window alone and cannot tell which control started it.
void TMainForm::tb14Click(QObject*) { colour_commands::tb14Click(*this); }
// The sender is passed on here, so the command function can act on the control that triggered it.
// A call from other code has to supply a suitable object too.
void TMainForm::tb01Click(QObject* sender) { colour_commands::tb01Click(*this, sender); }
void TMainForm::mGrayClick(QObject*) { colour_commands::mGrayClick(*this); }
void TMainForm::mSepiaClick(QObject*) { colour_commands::mSepiaClick(*this); }
// Without a QObject* parameter the handler has the same signature as the others given to Connect
// in ConnectToolCommands. Adding a parameter here would break that shared form.
void TMainForm::mRotateClick() { colour_commands::mRotateClick(*this); }
void TMainForm::mDitherClick() { colour_commands::mDitherClick(*this); }
void TMainForm::tb15Click() { colour_commands::tb15Click(*this); }
void TMainForm::mIncColorClick() { colour_commands::mIncColorClick(*this); }
void TMainForm::mReverseClick() { colour_commands::mReverseClick(*this); }
void TMainForm::mMozaicClick() { colour_commands::mMozaicClick(*this); }
void TMainForm::mEmbossClick() { colour_commands::mEmbossClick(*this); }
void TMainForm::mRobertsClick() { colour_commands::mRobertsClick(*this); }
void TMainForm::mLapratianClick() { colour_commands::mLapratianClick(*this); }

// This handler and the next three forward the sender, unlike the rest of the tone group, so those
// four command functions depend on what the caller passes.
void TMainForm::tb06Click(QObject* sender) { tone_commands::tb06Click(*this, sender); }
void TMainForm::tb08Click(QObject* sender) { tone_commands::tb08Click(*this, sender); }
void TMainForm::tb10Click(QObject* sender) { tone_commands::tb10Click(*this, sender); }
void TMainForm::tb12Click(QObject* sender) { tone_commands::tb12Click(*this, sender); }
void TMainForm::G1Click(QObject*) { tone_commands::G1Click(*this); }
void TMainForm::mContrastClick(QObject*) { tone_commands::mContrastClick(*this); }
void TMainForm::mSaidoClick(QObject*) { tone_commands::mSaidoClick(*this); }
void TMainForm::mBrightClick(QObject*) { tone_commands::mBrightClick(*this); }
void TMainForm::mAuto1Click(QObject*) { tone_commands::mAuto1Click(*this); }
void TMainForm::mAuto2Click(QObject*) { tone_commands::mAuto2Click(*this); }
void TMainForm::BS1Click(QObject*) { tone_commands::BS1Click(*this); }
void TMainForm::mHistgramClick() { tone_commands::mHistgramClick(*this); }
void TMainForm::mHistFuncClick() { tone_commands::mHistFuncClick(*this); }
void TMainForm::mScanNoiseClick() { tone_commands::mScanNoiseClick(*this); }
void TMainForm::mAutoCustomClick() { tone_commands::mAutoCustomClick(*this); }

// Of the filter handlers, this one and the next forward their sender; the others give the window
// alone.
void TMainForm::mSharpClick(QObject* sender) { filter_commands::mSharpClick(*this, sender); }
void TMainForm::mSoftenClick(QObject* sender) { filter_commands::mSoftenClick(*this, sender); }
void TMainForm::mBitBltClick(QObject*) { filter_commands::mBitBltClick(*this); }
void TMainForm::mSmallClick(QObject*) { filter_commands::mSmallClick(*this); }
void TMainForm::mMedianClick() { filter_commands::mMedianClick(*this); }
void TMainForm::tb16Click() { filter_commands::tb16Click(*this); }
void TMainForm::mHQSmallClick() { filter_commands::mHQSmallClick(*this); }
void TMainForm::mHQLargeClick() { filter_commands::mHQLargeClick(*this); }
void TMainForm::m54Click() { filter_commands::m54Click(*this); }
void TMainForm::m43Click() { filter_commands::m43Click(*this); }

// The spelling V1Clicky is used for the member and for the function it calls, so a rename has to
// cover both.
void TMainForm::V1Clicky(QObject*) { balance_commands::V1Clicky(*this); }
void TMainForm::RBG1Click() { balance_commands::RBG1Click(*this); }
void TMainForm::mYUVClick() { balance_commands::mYUVClick(*this); }
void TMainForm::mShikisouClick() { balance_commands::mShikisouClick(*this); }
void TMainForm::mKyochoClick() { balance_commands::mKyochoClick(*this); }
void TMainForm::mGVarClick() { balance_commands::mGVarClick(*this); }
void TMainForm::S1Click() { balance_commands::S1Click(*this); }
void TMainForm::B1Click() { balance_commands::B1Click(*this); }
void TMainForm::C1Click() { balance_commands::C1Click(*this); }
