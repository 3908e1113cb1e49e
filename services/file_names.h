#pragma once
// File names are the file system's bytes. The windows carry them in a QString in which every byte
// that is not part of valid UTF-8 stands as a lone surrogate U+DC80..U+DCFF, so a name survives the
// trip from the command line, the hand-over or a drop to the kit's open() unchanged, and two names
// that differ only in such bytes never meet. Converted with DisplayName only for showing.

#include <QString>

#include <string>
#include <string_view>

class QUrl;

QString NameFromBytes(std::string_view bytes);
std::string BytesOfName(const QString& name);
// The name for a caption or a message: escaped bytes shown as U+FFFD.
QString DisplayName(const QString& name);
// The local file of a dropped URL, from its percent-encoded path (QUrl::toLocalFile would replace
// bytes that are not UTF-8). Empty for a URL that is not a local file.
QString NameFromUrl(const QUrl& url);
// An absolute form of a name from the command line: relative to the working folder, lexically
// normalised, bytes kept.
std::string AbsoluteBytes(std::string_view bytes);
// A name that a file dialog gave (already decoded by Qt, so possibly with U+FFFD in place of
// bytes): true only when it names an existing file exactly and no other entry of its folder reads
// the same once decoded, so that it cannot stand for another file.
bool DialogNameIsExact(const QString& name);
// True when something exists under the name (stat succeeds).
bool NameExists(const QString& name);
