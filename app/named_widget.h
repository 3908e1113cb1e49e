#pragma once
// Windows built in code name their controls as the tests and the remembered settings find them.

#include <QObject>
#include <QString>

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
