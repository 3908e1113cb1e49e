/*
 * Keeps the program-wide host pointer and the caption of the running command, with scopes that
 * change shared state and restore it when they end. Nested scopes must end in reverse order, as
 * each puts back what it found.
 */
#include "app/command_host.h"

#include <utility>

#include <QRegularExpression>
#include <QWidget>

namespace {

CommandHost* theHost = nullptr;
QString runningCaption;

} // namespace

CommandHost* Host()
{
    return theHost;
}

void SetHost(CommandHost* host)
{
    theHost = host;
}

PanelDisabledScope::PanelDisabledScope(CommandHost* host)
    : panel_(host ? host->CommandPanel() : nullptr), wasEnabled_(panel_ && panel_->isEnabled())
{
    if (panel_) panel_->setEnabled(false);
}

PanelDisabledScope::~PanelDisabledScope()
{
    if (panel_ && wasEnabled_) panel_->setEnabled(true);
}

QString RunningCommandCaption()
{
    return runningCaption;
}

RunningCommandScope::RunningCommandScope(const QString& caption) : outer_(std::exchange(runningCaption, caption)) {}

RunningCommandScope::~RunningCommandScope()
{
    runningCaption = outer_;
}

QString PlainCommandCaption(const QString& text)
{
    // The accelerator goes first because dots are matched only at the end: "開く...(&O)" becomes
    // "開く..." and then "開く".
    static const QRegularExpression accelerator(QStringLiteral("\\s*[(（]&?[A-Za-z0-9][)）]"));
    static const QRegularExpression dots(QStringLiteral("\\s*(\\.\\.\\.|…)\\s*$"));
    QString plain = text;
    plain.remove(accelerator);
    plain.remove(dots);
    // A lone "&" marks the accelerator, "&&" stands for "&".
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] == QLatin1Char('&') && !(i + 1 < plain.size() && plain[i + 1] == QLatin1Char('&'))) continue;
        out += plain[i];
        // Skips the second "&" of a pair: "A && B" gives "A & B", while "&File" gives "File".
        if (plain[i] == QLatin1Char('&')) ++i;
    }
    return out.trimmed();
}
