#pragma once
// The three acquisition commands on SANE: choose the device (remembered), one page into a new
// image window, a batch of pages into one window each. Without any device they say so and end.
// Scans show a progress window whose cancel button stops the transfer. The pages of a batch pass
// through a private temporary folder that is removed afterwards; nothing else is touched.

#include <QString>

#include "app/command_table.h"

CommandTable ScanCommands();

namespace scan_commands {

inline const QString kNoScanner = QStringLiteral(
    QT_TRANSLATE_NOOP("scan_commands", "スキャナが見つかりません。\nスキャナの接続と SANE の設定を確かめてください。"));

void mTSelectClick(CommandHost& main);
void mSScanClick(CommandHost& main);
void mMScanClick(CommandHost& main);

} // namespace scan_commands
