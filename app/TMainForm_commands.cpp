// The main window's handlers of the editing commands: each hands over to its tool's command
// function, so the tools keep their logic beside their windows.

#include "app/TMainForm.h"

#include "adjust/colour_commands.h"

void TMainForm::ConnectToolCommands()
{
    Connect("mRotate", &TMainForm::mRotateClick);
    for (const char* name : {"mDither", "SpeedButton34"}) Connect(name, &TMainForm::mDitherClick);
    Connect("tb15", &TMainForm::tb15Click);
    for (const char* name : {"mIncColor", "SpeedButton35"}) Connect(name, &TMainForm::mIncColorClick);
    for (const char* name : {"mReverse", "SpeedButton23"}) Connect(name, &TMainForm::mReverseClick);
    Connect("mMozaic", &TMainForm::mMozaicClick);
    Connect("mEmboss", &TMainForm::mEmbossClick);
    Connect("mRoberts", &TMainForm::mRobertsClick);
    Connect("mLapratian", &TMainForm::mLapratianClick);
}

void TMainForm::tb14Click(QObject*) { colour_commands::tb14Click(*this); }
void TMainForm::tb01Click(QObject* sender) { colour_commands::tb01Click(*this, sender); }
void TMainForm::mGrayClick(QObject*) { colour_commands::mGrayClick(*this); }
void TMainForm::mSepiaClick(QObject*) { colour_commands::mSepiaClick(*this); }
void TMainForm::mRotateClick() { colour_commands::mRotateClick(*this); }
void TMainForm::mDitherClick() { colour_commands::mDitherClick(*this); }
void TMainForm::tb15Click() { colour_commands::tb15Click(*this); }
void TMainForm::mIncColorClick() { colour_commands::mIncColorClick(*this); }
void TMainForm::mReverseClick() { colour_commands::mReverseClick(*this); }
void TMainForm::mMozaicClick() { colour_commands::mMozaicClick(*this); }
void TMainForm::mEmbossClick() { colour_commands::mEmbossClick(*this); }
void TMainForm::mRobertsClick() { colour_commands::mRobertsClick(*this); }
void TMainForm::mLapratianClick() { colour_commands::mLapratianClick(*this); }
