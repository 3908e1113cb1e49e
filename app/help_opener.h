#pragma once
// The help page of the interface language (index.html in the data folder; index_en.html and so on
// for a translation) opened in the desktop's browser, at a window's topic: F1 in a window, or its
// help button. Topic 0 is the page's top. When no browser can be started, a message says where the
// page is, so the user can open it by hand.

#include <functional>

#include <QString>
#include <QUrl>

class QWidget;

// file:///…/index.html (of the interface language), with "#topicN" for a topic above 0.
QUrl HelpUrl(int topic);
bool OpenHelp(QWidget* parent, int topic);

// What opens the address (QDesktopServices::openUrl); tests install their own. True when a
// browser was started. An empty opener restores the desktop's.
using HelpOpener = std::function<bool(const QUrl& url)>;
HelpOpener SetHelpOpener(HelpOpener opener);

// F1 in window, whatever control has the focus, opens the help at topic() (read when pressed).
void WatchHelpKey(QWidget* window, std::function<int()> topic);
