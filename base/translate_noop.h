#pragma once
// Marks a text of a Qt-free table for the translation files without translating it: lupdate reads
// the macro, and the window that shows the text translates it in the same context. The same
// definition as Qt's own, so a file that includes both compiles either way round.

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
