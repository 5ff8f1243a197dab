#pragma once

// The script's syntax with an example, and the per-frame lines' columns, as both programs'
// --help print them.
const char* ScriptSyntaxHelp();
const char* FrameLinesHelp();
