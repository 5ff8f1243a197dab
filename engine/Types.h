#pragma once

// The handle of the window the engine draws into; the platform decides what it points at.
using WindowHandle = void*;
