#pragma once
// Every operation of every tool folder, in one list (the text-drawing ones last): what the command
// line, its help, the tool windows' controls, the enabling rules and the dialog-memory clamps look
// operations up in. Part of kumirona_text, as it names the text-drawing tables.

#include <span>
#include <string_view>

#include "core/operation.h"

// The folders' tables in order (adjust first), one pointer per operation.
std::span<const Operation* const> AllOperations();
// nullptr for a name no folder declares.
const Operation* FindOperation(std::string_view name);

// "name" or "name:key=value,..." against every operation (see ParseOperation in core/operation.h).
bool ParseOperation(std::string_view text, ParsedOperation& out, std::string& error);

// Whether the named operation runs on a picture of bits (1, 4, 8, 16, 24 or 32); false for an
// unknown name.
bool OperationAcceptsDepth(std::string_view name, int bits);

// The named operation's key; nullptr when either is unknown.
const ParamDecl* FindParam(std::string_view operation, std::string_view key);
// The first value its tool window shows (mosaic's size 4, where the command line's default is 8):
// the value the batch and the quick retouch use. 0 for an unknown operation or key.
double WindowValue(std::string_view operation, std::string_view key);

// A remembered value of the named operation's key brought within what the window allows; the
// value as it is for an unknown operation or key.
int ClampRemembered(std::string_view operation, std::string_view key, int value);
double ClampRemembered(std::string_view operation, std::string_view key, double value);
